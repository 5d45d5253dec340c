/*
 * Compares a stamp of the local file, taken by mark(), with a fresh one each time a followed
 * notifier publishes, and calls the reader back when they differ or no stamp can be read. The
 * stored stamp moves only in mark(), so further publishes keep calling back until the reader marks
 * again.
 */
#include "scope_write_watch.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_scope.h"
#include "core/providers/scope_store_follower.h"

#include <QtCore/QChildEvent>
#include <QtCore/QTimer>

#include <sqlite3.h>

#include <exception>

namespace tv {

ScopeWriteWatch::ScopeWriteWatch(ProviderScope& scope, QObject* owner, std::function<void()> wrote)
    : QObject(owner), m_context(scope.context()), m_owner(owner), m_wrote(std::move(wrote))
{
    new ScopeStoreFollower(scope, [this](QObject* store) { watch(store); }, this);
}

void ScopeWriteWatch::mark()
{
    try {
        m_seen = stamp();
    } catch (const std::exception&) {
        // No real stamp is negative, so the next publish counts as a write.
        m_seen = {-1, -1};
    }
}

void ScopeWriteWatch::watch(QObject* store)
{
    auto* notifier = qobject_cast<Notifier*>(store);
    if (!notifier || notifier == m_owner.data())
        return;
    connect(notifier, &Notifier::changed, this, &ScopeWriteWatch::published, Qt::UniqueConnection);
}

void ScopeWriteWatch::published()
{
    try {
        if (stamp() == m_seen)
            return;
    } catch (const std::exception&) {
    }
    m_wrote();
}

std::pair<qint64, qint64> ScopeWriteWatch::stamp() const
{
    // data_version moves only for commits by other connections, total_changes only for this one's,
    // so both are needed.
    SqliteConnection& c = m_context.service<OfflineDatabase>().connection();
    return {c.scalar("PRAGMA data_version").toLongLong(), sqlite3_total_changes64(c.raw())};
}

} // namespace tv
