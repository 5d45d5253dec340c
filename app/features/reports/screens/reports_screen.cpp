#include "reports_screen.h"

namespace tv {

// Stand-in until the screen lands.
ReportsScreen::ReportsScreen(QWidget* parent) : QWidget(parent) {}

} // namespace tv

#include "moc_reports_screen.cpp"
