/*
 * Keeps one process-wide list of books behind a mutex: registering a name already present replaces
 * that entry in its place, and readers get a copy taken under the lock.
 */
#include "backup_books.h"

#include <QtCore/QStringList>

#include <mutex>

namespace tv::backup_books {

namespace {

std::mutex& guard()
{
    static std::mutex m;
    return m;
}

QList<BackupBook>& books()
{
    static QList<BackupBook> list;
    return list;
}

} // namespace

void add(BackupBook book)
{
    const std::lock_guard lock(guard());
    for (BackupBook& b : books())
        if (b.name == book.name) {
            b = std::move(book);
            return;
        }
    books().append(std::move(book));
}

QList<BackupBook> all()
{
    const std::lock_guard lock(guard());
    // A copy, so callers can walk it across a co_await with the lock already released.
    return books();
}

QStringList names()
{
    QStringList out;
    for (const BackupBook& b : all())
        out << b.name;
    return out;
}

} // namespace tv::backup_books
