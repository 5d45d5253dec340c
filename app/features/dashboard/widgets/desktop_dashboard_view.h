#pragma once
// The home page of the wide layout: hero banners, money cards, module tiles, the sales chart,
// the newest entries, quick figures and the cloud box.
#include <QtWidgets/QWidget>

namespace tv {

class DesktopDashboardView : public QWidget {
    Q_OBJECT
public:
    explicit DesktopDashboardView(QWidget* parent = nullptr);
};

} // namespace tv
