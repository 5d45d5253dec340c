#pragma once
// The best-selling products of the period, the first five of the ranking: each name with its
// revenue and a bar of that revenue against the first product's.
#include "features/reports/models/business_overview.h"

#include <QtWidgets/QFrame>

class QVBoxLayout;

namespace tv {

// A thin bar filled to a share between 0 and 1.
class AnalyticsShareBar : public QWidget {
    Q_OBJECT
public:
    AnalyticsShareBar(double share, const QColor& colour, QWidget* parent = nullptr);
    double share() const { return m_share; }
    QSize sizeHint() const override { return {120, 6}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_share;
    QColor m_colour;
};

class AnalyticsTopProducts : public QFrame {
    Q_OBJECT
public:
    static constexpr int kShown = 5;

    explicit AnalyticsTopProducts(QWidget* parent = nullptr);
    void setProducts(const QList<TopProduct>& products, const QString& currencySymbol);

    // The product's revenue against the first's, between 0 and 1: nothing to measure against
    // (a first revenue of 0 or less) leaves every bar empty.
    static double shareOf(Money revenue, Money firstRevenue);

private:
    QVBoxLayout* m_rows = nullptr;
};

} // namespace tv
