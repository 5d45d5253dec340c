#include "glyph_support.h"

#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QRawFont>

namespace tv {

namespace {

bool anyFontHas(char32_t c)
{
    static QHash<char32_t, bool> known;
    if (const auto it = known.constFind(c); it != known.constEnd())
        return *it;
    bool found = false;
    for (const QString& family : QFontDatabase::families()) {
        if (QRawFont::fromFont(QFont(family)).supportsCharacter(c)) {
            found = true;
            break;
        }
    }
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
