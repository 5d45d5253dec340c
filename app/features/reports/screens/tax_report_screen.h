#pragma once
// The sales-tax report of a picked range ("/reports/tax"): totals, the months' chart and table and every bill; prints the report and exports the tax authority's CSV.
#include <QtWidgets/QWidget>

namespace tv {

class TaxReportScreen : public QWidget {
    Q_OBJECT
public:
    explicit TaxReportScreen(QWidget* parent = nullptr);
};

} // namespace tv
