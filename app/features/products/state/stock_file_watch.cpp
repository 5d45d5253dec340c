/*
 * Compares two SQLite counters, taken together as one stamp, each time the product store
 * publishes, and asks for a new read only if either has moved since the stamp last kept.
 */
#include "stock_file_watch.h"

#include "features/products/state/product_notifier.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"

#include <sqlite3.h>

namespace tv {

StockFileWatch::StockFileWatch(AppContext& context, QObject* page, std::function<void()> readAgain)
    : QObject(page), m_context(context), m_readAgain(std::move(readAgain)), m_seen(stamp())
{
    connect(&productsProvider(context.scope()), &Notifier::changed, this, &StockFileWatch::check);
}

StockFileWatch::Stamp StockFileWatch::stamp() const
{
    SqliteConnection& c = m_context.service<OfflineDatabase>().connection();
    return {c.scalar("PRAGMA data_version").toLongLong(), sqlite3_total_changes64(c.raw())};
}

void StockFileWatch::check()
{
    const Stamp now = stamp();
    if (now == m_seen)
        return;
    // Kept before the call, so a publish raised from within readAgain is compared with the new
    // stamp.
    m_seen = now;
    m_readAgain();
}

} // namespace tv

#include "moc_stock_file_watch.cpp"
