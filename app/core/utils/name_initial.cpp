#include "name_initial.h"

#include <QtCore/QTextBoundaryFinder>

namespace tv {

QString nameInitial(const QString& name)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; start = end, end = graphemes.toNextBoundary()) {
        const QString grapheme = name.mid(start, end - start);
        const QList<uint> points = grapheme.toUcs4();
        if (points.isEmpty() || !QChar::isLetterOrNumber(char32_t(points.first())))
            continue;
        // "ß" has no one-letter capital: a letter that would grow stays as it is.
        const QString upper = grapheme.toUpper();
        return upper.size() == grapheme.size() ? upper : grapheme;
    }
    return {};
}

} // namespace tv
