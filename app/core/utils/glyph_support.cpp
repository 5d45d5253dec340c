#include "glyph_support.h"

#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QRawFont>

#include <algorithm>

namespace tv {

namespace {

// Each installed family's font, loaded once: a character's answer is then a lookup in each.
const QList<QRawFont>& installedFonts()
{
    static const QList<QRawFont> fonts = [] {
        QList<QRawFont> out;
        for (const QString& family : QFontDatabase::families())
            if (QRawFont raw = QRawFont::fromFont(QFont(family)); raw.isValid())
                out.append(std::move(raw));
        return out;
    }();
    return fonts;
}

bool anyFontHas(char32_t c)
{
    static QHash<char32_t, bool> known;
    if (const auto it = known.constFind(c); it != known.constEnd())
        return *it;
    const QList<QRawFont>& fonts = installedFonts();
    const bool found = std::any_of(fonts.begin(), fonts.end(), [c](const QRawFont& f) { return f.supportsCharacter(c); });
    known.insert(c, found);
    return found;
}

} // namespace

bool fontsDraw(const QString& text)
{
    for (char32_t c : text.toUcs4())
        // Joiners and variation selectors draw nothing of their own.
        if (c != 0x200D && (c < 0xFE00 || c > 0xFE0F) && !anyFontHas(c))
            return false;
    return true;
}

} // namespace tv
