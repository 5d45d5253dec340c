/*
 * Keeps one process-wide list of table makers behind a mutex; makeAll() runs them in the order
 * add() took them.
 */
#include "feature_made_tables.h"

#include <QtCore/QList>

#include <mutex>

namespace tv::feature_made_tables {

namespace {

std::mutex& guard()
{
    static std::mutex m;
    return m;
}

QList<Maker>& makers()
{
    static QList<Maker> list;
    return list;
}

} // namespace

void add(Maker make)
{
    const std::lock_guard lock(guard());
    if (make && !makers().contains(make))
        makers().append(make);
}

void makeAll(SqliteConnection& c)
{
    QList<Maker> all;
    {
        // Copied under the lock but run after it, so a maker may itself call add() without
        // deadlocking.
        const std::lock_guard lock(guard());
        all = makers();
    }
    for (Maker make : all)
        make(c);
}

} // namespace tv::feature_made_tables
