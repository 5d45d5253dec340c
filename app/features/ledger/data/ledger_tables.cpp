/*
 * Shapes ledger entries for their travel to and from the backend and hands those steps to the sync
 * through the table's spec. Outgoing payloads are changed in place. For incoming rows the local
 * database is read once per batch, and the function returned from that read then adjusts each row
 * without touching the connection. A separate query finds opening balances that do not carry their
 * flag yet.
 */
#include "ledger_tables.h"

#include "backend_notes.h"
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_payload.h"
#include "core/utils/notice_log.h"
#include "core/utils/start_only.h"
#include "entry_voucher_follow.h"
#include "features/cashbook/data/cash_entry_tables.h"
#include "features/ledger/models/transaction_model.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QSet>

namespace tv {

namespace {

// A missing key, a null and a value of another JSON kind all count as no text.
std::optional<QString> textOf(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

QJsonValue orNull(const std::optional<QString>& v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

} // namespace

void ledger_tables::cleanTransaction(QJsonObject& o, PayloadPurpose purpose)
{
    // An update that leaves the notes and the description alone leaves the backend's notes alone.
    if (o.contains("notes") || o.contains("description"))
        o.insert("notes", orNull(backend_notes::join(textOf(o.value("notes")), textOf(o.value("description")))));
    // Only after the join above, which still reads the description.
    o.remove("description");
    o.remove("payment_method");
    // A picture kept as data on this device never travels inline.
    if (o.value("attachment_url").toString().startsWith(QLatin1String("data:")))
        o.insert("attachment_url", QJsonValue::Null);
    const bool insert = purpose == PayloadPurpose::insert;
    for (const char* k : {"customer_id", "supplier_id"})
        sync_payload::uuidOrNull(o, k, insert);
    // An update's creator passes through as it is.
    if (insert)
        sync_payload::uuidOrNull(o, "created_by", true);
}

TableSpec::RowAdjuster ledger_tables::remoteRowAdjuster(AppContext& context, const QString& businessId, const QJsonArray& pulled)
{
    // Both collections are filled before the returned function runs: the descriptions of the whole
    // business by entry id, and those pulled ids that already have a local row.
    QHash<QString, QString> descriptions;
    QSet<QString> held;
    try {
        SqliteConnection& db = context.service<OfflineDatabase>().connection();
        const auto rows = db.query("SELECT id, description FROM transactions WHERE business_id = ? AND description IS NOT NULL AND description <> ''",
                                   {businessId});
        for (const QVariantMap& r : rows)
            descriptions.insert(r.value(QStringLiteral("id")).toString(), r.value(QStringLiteral("description")).toString());
        // The ids go in as one JSON array bound to a single placeholder, so the size of the batch
        // never meets SQLite's limit on bound parameters.
        QJsonArray ids;
        for (const QJsonValue& row : pulled)
            ids.append(row.toObject().value(QLatin1String("id")));
        for (const QVariantMap& r : db.query("SELECT id FROM transactions WHERE id IN (SELECT value FROM json_each(?))",
                                             {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))}))
            held.insert(r.value(QStringLiteral("id")).toString());
    } catch (const std::exception& e) {
        // A failed read is only logged: the pull goes on with whatever was gathered until then.
        notice(QStringLiteral("Ledger pull notice (descriptions): "), QString::fromUtf8(e.what()));
    }
    // Captured by value, because the function is called after this one's locals are gone.
    return [descriptions, held](QJsonObject& row) {
        const QString id = row.value(QLatin1String("id")).toString();
        const auto known = descriptions.constFind(id);
        // The stored description, when there is one, tells the split which part of the joined text
        // it was; without one the split has the notes alone to go by.
        const auto parts = backend_notes::split(textOf(row.value(QLatin1String("notes"))),
                                                known == descriptions.constEnd() ? std::nullopt : std::optional(*known));
        row.insert(QStringLiteral("notes"), orNull(parts.notes));
        row.insert(QStringLiteral("description"), orNull(parts.description));
        // The backend has no payment method: a row held here keeps its own. A voucher's entry new
        // here never stands for till money by itself (what passed the till is the voucher's
        // cash-book row), so it is not taken for cash, which the column would default to.
        row.remove(QStringLiteral("payment_method"));
        // A row with a voucher id that is not held here gets "other". A row held here, or a new
        // one without a voucher, goes on without the column.
        if (!held.contains(id) && !row.value(QLatin1String("voucher_id")).toString().isEmpty())
            row.insert(QStringLiteral("payment_method"), toStoredText(LedgerPaymentMethod::other));
        // A picture the backend lacks stays as this device has it.
        if (row.value(QLatin1String("attachment_url")).toString().isEmpty())
            row.remove(QStringLiteral("attachment_url"));
    };
}

QList<QString> ledger_tables::unmarkedOpeningBalances(SqliteConnection& c, const QString& businessId)
{
    QList<QString> ids;
    // The word makes both the table and the column: "customer" gives customers and t.customer_id.
    for (const char* party : {"customer", "supplier"}) {
        // Balances are compared without their sign: a cached balance of -500 matches an amount of
        // 500. The julianday difference is in days, so times 86400 it is in seconds: entries made
        // 45 seconds before or after the party pass, 90 seconds do not.
        const QByteArray sql = QByteArray("SELECT t.id FROM transactions t JOIN ") + party + "s p ON p.id = t." + party
            + "_id WHERE t.business_id = ? AND coalesce(t.is_opening_balance, 0) = 0 AND t.notes = 'Opening Balance'"
              " AND coalesce(t._sync_status, '') <> 'pending_delete'"
              " AND NOT EXISTS (SELECT 1 FROM cash_entries e WHERE e.id = t.id)"
              " AND abs(abs(p.cached_balance) - t.amount) < 0.005"
              " AND abs(julianday(t.created_at) - julianday(p.created_at)) * 86400 <= 60";
        for (const QVariantMap& r : c.query(sql, {businessId}))
            ids.append(r.value(QStringLiteral("id")).toString());
    }
    return ids;
}

TV_START_ONLY void registerLedgerTables()
{
    // Pulled after the party tables, whose rows the entries name.
    TableSpec t = TableSpec::pulledTable(ledger_tables::kTransactions, PushKind::upsert, QStringLiteral("transaction_date"));
    t.flagColumns = {QStringLiteral("is_opening_balance")};
    // The pull adjuster counts on this rule: a column it removes from a pulled row is left to the
    // local row's value.
    t.merge = MergeRule::keepLocalFields;
    t.cleanPayload = ledger_tables::cleanTransaction;
    t.preparePull = ledger_tables::remoteRowAdjuster;
    t.followLocalWrite = entry_voucher_follow::follow;
    TableSpecs::add(t);
    registerCashEntryTables();
}

} // namespace tv
