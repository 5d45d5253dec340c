/*
 * Turns names into file name parts by replacing each UTF-16 unit outside a fixed ASCII set with an
 * underscore, which keeps the length. The full-name functions build on the stricter of the two
 * sets.
 */
#include "file_names.h"

namespace tv {

QString safeFileNamePart(const QString& name)
{
    QString out = name;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!keep)
            c = u'_';
    }
    return out;
}

QString readableFileNamePart(const QString& name)
{
    QString out = name;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-' || u == ' ';
        if (!keep)
            c = u'_';
    }
    return out;
}

QString safeFileName(const QString& name, const QString& extension)
{
    // The dot joins already cleaned parts, so it is the only one: "a.b" gives "a_b.pdf".
    return safeFileNamePart(name) + u'.' + safeFileNamePart(extension);
}

QString safePdfFileName(const QString& name)
{
    QString base = name.trimmed();
    // Without this cut "Bill.PDF" would end up as "Bill_PDF.pdf".
    if (base.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        base.chop(4);
    return safeFileName(base, QStringLiteral("pdf"));
}

} // namespace tv
