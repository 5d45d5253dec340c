#include "two_line_caption.h"

#include <cstdlib>

namespace tv {

namespace {
// A caption of a few letters ("پی او ایس") fits a fifth of a phone on one line.
constexpr qsizetype kOneLineCaption = 10;
} // namespace

QString twoLineCaption(const QString& caption)
{
    const QString text = caption.simplified();
    if (text.size() <= kOneLineCaption)
        return text;
    if (const qsizetype gloss = text.indexOf(QStringLiteral(" ("), 1); gloss > 0)
        return text.left(gloss) + u'\n' + text.mid(gloss + 1);
    qsizetype best = -1;
    for (qsizetype i = text.indexOf(u' '); i > 0; i = text.indexOf(u' ', i + 1))
        if (best < 0 || std::abs(text.size() - 2 * i) < std::abs(text.size() - 2 * best))
            best = i;
    return best < 0 ? text : text.left(best) + u'\n' + text.mid(best + 1);
}

} // namespace tv
