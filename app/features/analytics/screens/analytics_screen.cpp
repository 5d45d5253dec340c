#include "analytics_screen.h"

namespace tv {

// Stand-in until the screen lands.
AnalyticsScreen::AnalyticsScreen(QWidget* parent) : QWidget(parent) {}

} // namespace tv

#include "moc_analytics_screen.cpp"
