#pragma once
// The analytics of a report period ("/analytics"): headline figures, receivables and payables, top products and customers, payment methods, expense categories and the stock overview.
#include <QtWidgets/QWidget>

namespace tv {

class AnalyticsScreen : public QWidget {
    Q_OBJECT
public:
    explicit AnalyticsScreen(QWidget* parent = nullptr);
};

} // namespace tv
