#pragma once
// What the sidebar, the header's account menu and the drawer all offer: the Multi-Device sheet,
// the profile editor, the business sheet and logging out.
#include <QCoro/QCoroTask>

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
    // Asks first; after the sign-out goes to "/login" if context is still shown.
    static QCoro::Task<> confirmLogout(QWidget* context);
};

} // namespace tv
