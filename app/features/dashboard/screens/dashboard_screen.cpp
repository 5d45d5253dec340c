#include "dashboard_screen.h"

#include "core/widgets/page_registry.h"

namespace tv {

DashboardScreen::DashboardScreen(QWidget* parent) : QWidget(parent) {}

void registerDashboardPages()
{
}

} // namespace tv
