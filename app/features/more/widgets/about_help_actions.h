#pragma once
// What the More, About and Help pages do with their controls: open an outside address in the
// system's handler, and step back from a page that may have been reached directly by its route.
#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QString>

class QWidget;

namespace tv {

// How a page answers a link the launcher could not open: said on the page, or only logged (the
// More page's follow-us buttons, where the user has nothing to fix).
enum class LinkRefusal { said, logged };

// Opens the address with the system's URL launcher. When the launcher says it could not, and
// the page is still on show, a floating "Could not open <address>" says so (or a notice line is
// logged). An address that does not parse ends here without a word; an error raised by the
// launcher goes to the application's error hook.
QCoro::Task<> openAboutHelpLink(QPointer<QWidget> page, QString address, LinkRefusal refusal = LinkRefusal::said);

// The back arrow: the router's previous page when there is one; else the page's own window
// when it was shown in one of its own; else "/dashboard".
void aboutHelpGoBack(QWidget* page);

} // namespace tv
