/*
 * Builds the complete HTML pages that end a browser sign-in: the success and refusal pages are
 * fixed bytes, while the failure page takes in an error text that is escaped first.
 */
#include "sign_in_pages.h"

namespace tv::sign_in_pages {

QString escapeHtml(const QString& text)
{
    QString out = text.toHtmlEscaped();
    // toHtmlEscaped leaves the apostrophe alone. Replacing it afterwards keeps the ampersand of
    // its entity from being escaped a second time.
    out.replace(u'\'', QStringLiteral("&#39;"));
    return out;
}

QByteArray connected()
{
    return QByteArrayLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Talvoro</title>"
        "<style>body{font-family:sans-serif;text-align:center;padding-top:60px;color:#1f2937}"
        ".check{font-size:64px;color:#16a34a}</style></head><body>"
        "<div class=\"check\">&#10004;</div><h1>Talvoro</h1><h2>Google Drive Connected!</h2>"
        "<p>Google Drive was authorized successfully.<br>You can now close this browser tab and return to Talvoro.</p>"
        "<script>setTimeout(function(){window.close();},3500);</script></body></html>");
}

QByteArray failed(const QString& error)
{
    // The whole page is encoded in one step as UTF-8, matching the charset it declares, so an
    // error text in any script survives.
    return ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Talvoro</title></head><body>"
            "<h2>Authorization failed or canceled: "
            + escapeHtml(error) + "</h2><p>You can close this tab.</p></body></html>")
        .toUtf8();
}

QByteArray refused()
{
    return QByteArrayLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Talvoro</title></head><body>"
                             "<p>This page is not part of a Talvoro sign-in.</p></body></html>");
}

} // namespace tv::sign_in_pages
