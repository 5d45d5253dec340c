#pragma once
// The best customers of the period, the first five of the ranking: one card each with the
// initial in a round badge, the name and the number of bills, and what they bought.
#include "features/reports/models/business_overview.h"

#include <QtWidgets/QWidget>

class QVBoxLayout;

namespace tv {

class AnalyticsTopCustomers : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShown = 5;

    explicit AnalyticsTopCustomers(QWidget* parent = nullptr);
    void setCustomers(const QList<TopCustomer>& customers, const QString& currencySymbol);

    // The name's first letter in capitals, "?" for a blank name.
    static QString badgeOf(const QString& name);

private:
    QVBoxLayout* m_cards = nullptr;
};

} // namespace tv
