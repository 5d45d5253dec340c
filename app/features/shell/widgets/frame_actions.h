#pragma once
// What the sidebar, the header's account menu and the drawer all offer: the Multi-Device sheet,
// the profile editor, the business sheet and logging out.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>

class QWidget;

namespace tv {

class FrameActions {
public:
    using Opener = std::function<void(QWidget* context)>;

    // The Multi-Device sheet lives in its own feature; until an opener is set its entries hide.
    static void setMultiDeviceOpener(Opener opener);
    static bool hasMultiDeviceOpener();
    static void openMultiDevice(QWidget* context);

    static void openProfileEditor(QWidget* context);
    static void openBusinessSheet(QWidget* context);
    // The shared sign-out (confirmAndSignOut): asks first, syncs what the server has not received
    // and never drops it; goes to "/login" only after a completed sign-out.
    static QCoro::Task<> confirmLogout(QWidget* context);
    static QString logoutQuestion(int unsent);
};

} // namespace tv
