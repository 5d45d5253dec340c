#include "expense_direction_notes.h"

#include "core/offline/sqlite_connection.h"
#include "features/expenses/data/expense_book_rows.h"

#include <QtCore/QSet>

#include <mutex>

namespace tv::expense_direction_notes {

QByteArray cashInOf()
{
    return expense_book_rows::cashIn("x.description", "x.category");
}

namespace {
std::mutex guard;
QSet<QString> done;
} // namespace

void noteOnce(SqliteConnection& c, const QString& businessId, const char* what, const QByteArray& note)
{
    const QString key = QLatin1String(what) + u'\n' + c.path() + u'\n' + businessId;
    {
        const std::lock_guard held(guard);
        if (done.contains(key))
            return;
    }
    c.run(note, {businessId});
    // Marked only once the notes are in: a failed note is tried again by the next settling.
    const std::lock_guard held(guard);
    done.insert(key);
}

void forgetRun()
{
    const std::lock_guard held(guard);
    done.clear();
}

} // namespace tv::expense_direction_notes
