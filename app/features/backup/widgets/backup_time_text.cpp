#include "backup_time_text.h"

#include "core/utils/bidi_text.h"

#include <QtCore/QLocale>

namespace tv {

QString backupTimeText(const QDateTime& time)
{
    const QLocale locale;
    const QString text = locale.toString(time, QStringLiteral("hh:mm AP MMM dd, yyyy"));
    // In Urdu the month's name would otherwise carry the figures around it to the other end.
    return locale.textDirection() == Qt::RightToLeft ? bidi_text::leftToRight(text) : text;
}

} // namespace tv
