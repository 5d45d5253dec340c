/*
 * Tracks bills whose lines are still to be fetched, in two places: a map in memory, per context
 * and business, and the _bills_awaiting_lines table, which outlasts the process. Telling fills the
 * map before the listener is called, so a listener can take the bills at once; giving back refills
 * it without calling the listener. The functions given a connection work on the table alone and
 * leave the map as it is.
 */
#include "pulled_invoices.h"

#include "core/app_context.h"
#include "core/offline/sqlite_connection.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <QtCore/QSet>

namespace tv::pulled_invoices {

namespace {

Listener& pulledInvoicesListener()
{
    static Listener listener;
    return listener;
}

// Context → business → bills. A context's entry goes with the context.
using Waiting = QHash<const AppContext*, QHash<QString, QSet<QString>>>;

Waiting& waitingBills()
{
    static Waiting waiting;
    return waiting;
}

void keep(AppContext& context, const QString& businessId, const QStringList& billIds)
{
    static QSet<const AppContext*> followed;
    // Connected once per context, however often bills are kept for it. The entry must go with the
    // context, or a later one created at the same address would inherit its bills. The captured
    // pointer serves only as a key and is not dereferenced.
    if (!followed.contains(&context)) {
        followed.insert(&context);
        QObject::connect(&context, &QObject::destroyed, [at = &context] {
            waitingBills().remove(at);
            followed.remove(at);
        });
    }
    // A set, so a bill told twice, or given back after being told again, waits once.
    QSet<QString>& bills = waitingBills()[&context][businessId];
    for (const QString& id : billIds)
        bills.insert(id);
}

} // namespace

void listen(Listener listener)
{
    pulledInvoicesListener() = std::move(listener);
}

void tell(AppContext& context, const QString& businessId, const QStringList& billIds)
{
    keep(context, businessId, billIds);
    if (const Listener& listener = pulledInvoicesListener())
        listener(context, businessId, billIds);
}

QHash<QString, QStringList> take(AppContext& context)
{
    QHash<QString, QStringList> out;
    // Copied out before the removal, which would otherwise drop the bills being returned. A
    // context with nothing waiting gives an empty hash.
    const QHash<QString, QSet<QString>> bills = waitingBills().value(&context);
    waitingBills().remove(&context);
    for (auto it = bills.cbegin(); it != bills.cend(); ++it)
        out.insert(it.key(), QStringList(it.value().cbegin(), it.value().cend()));
    return out;
}

void giveBack(AppContext& context, const QString& businessId, const QStringList& billIds)
{
    keep(context, businessId, billIds);
}

void markAwaiting(SqliteConnection& c, const QString& businessId, const QStringList& billIds)
{
    // The ids travel as one JSON array, so the statement keeps its two parameters whatever the
    // number of bills. REPLACE lets a bill that is already marked be marked again.
    c.run("INSERT OR REPLACE INTO _bills_awaiting_lines (invoice_id, business_id) SELECT b.value, ? FROM json_each(?) b "
          "WHERE EXISTS (SELECT 1 FROM invoice_items l WHERE l.invoice_id = b.value)",
          {businessId, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(billIds)).toJson(QJsonDocument::Compact))});
}

void linesStored(SqliteConnection& c, const QString& billIdsJson)
{
    // Ids without a mark delete nothing, so the full list of stored bills can be passed.
    c.run("DELETE FROM _bills_awaiting_lines WHERE invoice_id IN (SELECT value FROM json_each(?))", {billIdsJson});
}

// The limit covers both parts together: with a limit of 50 and 20 marked bills, at most 30 bills
// without lines follow.
QStringList awaiting(SqliteConnection& c, const QString& businessId, int limit)
{
    QStringList ids;
    // The marked bills first, as the parts of the compound come; no sort, so the read stops at
    // the limit.
    c.eachRow("SELECT invoice_id FROM _bills_awaiting_lines WHERE business_id = ?1 "
              "UNION ALL SELECT i.id FROM invoices i WHERE i.business_id = ?1 "
              "AND NOT EXISTS (SELECT 1 FROM invoice_items l WHERE l.invoice_id = i.id) LIMIT ?2",
              {businessId, limit}, [&ids](const SqliteCells& cells) { ids << QString::fromUtf8(cells.bytes(0)); });
    return ids;
}

} // namespace tv::pulled_invoices
