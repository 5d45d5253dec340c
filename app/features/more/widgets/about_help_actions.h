#pragma once
// What the About and Help pages do with their controls: open an outside address in the system's
// handler, and step back from a page that may have been reached directly by its route.
#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QString>

class QWidget;

namespace tv {

// Opens the address with the system's URL launcher. When the launcher says it could not, and
// the page is still on show, a floating "Could not open <address>" says so. An address that does
// not parse ends here without a word; an error raised by the launcher goes to the application's
// error hook.
QCoro::Task<> openAboutHelpLink(QPointer<QWidget> page, QString address);

// The back arrow: the router's previous page when there is one; else the page's own window
// when it was shown in one of its own; else "/dashboard".
void aboutHelpGoBack(QWidget* page);

} // namespace tv
