/*
 * Writes debug lines to Qt's log and keeps the latest ones in a mutex-guarded list. Notices pass
 * through the same path, and readers get a copy of the list, so they can walk it without the lock.
 */
#include "notice_log.h"

#include <QtCore/QDebug>
#include <QtCore/QMutex>

namespace tv {

namespace {
constexpr int kKept = 1000;

struct Log {
    QMutex mutex;
    QStringList lines;
};

Log& log()
{
    static Log l;
    return l;
}
} // namespace

void debugLine(const QString& line)
{
    {
        QMutexLocker lock(&log().mutex);
        auto& lines = log().lines;
        lines.append(line);
        if (lines.size() > kKept)
            lines.remove(0, lines.size() - kKept);
    }
    // Logged after the lock is released: a message handler that called back into this log would
    // otherwise deadlock.
    qDebug().noquote() << line;
}

void notice(const QString& prefix, const QString& error)
{
    debugLine(prefix + error);
}

namespace notice_log {

QStringList recent()
{
    QMutexLocker lock(&log().mutex);
    return log().lines;
}

void clear()
{
    QMutexLocker lock(&log().mutex);
    log().lines.clear();
}

QStringList withPrefix(const QString& prefix)
{
    QStringList out;
    for (const QString& l : recent())
        if (l.startsWith(prefix))
            out.append(l);
    return out;
}

} // namespace notice_log
} // namespace tv
