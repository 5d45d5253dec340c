#pragma once
// Tells the user that the owner logged this device out. The sign-out has already happened when it
// shows, so there is no way to stay signed in from it; "OK" only closes it.
class QString;
class QWidget;

namespace tv {

// Over the given window; nothing without one.
void showDeviceLoggedOutDialog(QWidget* window, const QString& text);

} // namespace tv
