/*
 * Wraps a run in isolate marks, and finds a text's direction from its first strongly directional
 * character.
 */
#include "bidi_text.h"

namespace tv::bidi_text {

QString leftToRight(const QString& run)
{
    if (run.isEmpty() || (run.startsWith(kLeftToRightIsolate) && run.endsWith(kPopDirectionalIsolate)))
        return run;
    return kLeftToRightIsolate + run + kPopDirectionalIsolate;
}

Qt::LayoutDirection readingDirection(const QString& text, Qt::LayoutDirection fallback)
{
    for (const QChar c : text) {
        // Digits and blanks decide nothing: in "12 kg" the loop passes "12 " and the k gives left
        // to right.
        switch (c.direction()) {
        case QChar::DirL: return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL: return Qt::RightToLeft;
        default: break;
        }
    }
    return fallback;
}

} // namespace tv::bidi_text
