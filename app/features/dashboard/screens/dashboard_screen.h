#pragma once
// The home of the application at "/dashboard": a cashier device goes on to the counter, a wide
// window gets the desktop frame with the desktop dashboard, a narrow one the mobile home.
#include <QtWidgets/QWidget>

namespace tv {

class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(QWidget* parent = nullptr);
};

void registerDashboardPages();

} // namespace tv
