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
    // Asks first; after the sign-out goes to "/login" if context is still shown. With changes
    // not yet on the server it says how many and offers to send them before signing out; they
    // are never dropped without the owner's word.
    static QCoro::Task<> confirmLogout(QWidget* context);
    static QString logoutQuestion(int unsent);
};

} // namespace tv
