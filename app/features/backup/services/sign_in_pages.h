#pragma once
// The pages the browser shows at the end of the Drive sign-in. Every value that came with the
// redirect is HTML-escaped before it is put into a page.
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tv::sign_in_pages {

QByteArray connected();
QByteArray failed(const QString& error);
// The answer to a request that is not the awaited redirect.
QByteArray refused();

// Escapes &, <, >, " and ' so a value can stand in text and in attributes.
QString escapeHtml(const QString& text);

} // namespace tv::sign_in_pages
