#include "tax_report_screen.h"

namespace tv {

// Stand-in until the screen lands.
TaxReportScreen::TaxReportScreen(QWidget* parent) : QWidget(parent) {}

} // namespace tv

#include "moc_tax_report_screen.cpp"
