#include "desktop_dashboard_view.h"

namespace tv {

DesktopDashboardView::DesktopDashboardView(QWidget* parent) : QWidget(parent) {}

} // namespace tv
