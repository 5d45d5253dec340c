/*
 * Keeps the voucher of a sale as JSON in a local table until it is booked or no longer wanted.
 * remember() writes a voucher under its bill, waiting() clears out settled rows and rebuilds the
 * rest as drafts, and forget() drops rows by bill id. The JSON written by unbookedJsonOf() must
 * keep the keys unbookedVoucherOf() reads.
 */
#include "unbooked_sales.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tv::unbooked_sales {

namespace {

const QString kUnbookedPrefix = QStringLiteral("Unbooked sale: ");

QJsonObject unbookedJsonOf(const VoucherModel& v)
{
    // Lines and entries are kept beside the voucher because VoucherModel::fromMap() takes them as
    // separate lists.
    QJsonArray items, entries;
    for (const VoucherItemModel& item : v.items)
        items.append(item.toMap());
    for (const VoucherEntryModel& entry : v.entries)
        entries.append(entry.toMap());
    return {{QStringLiteral("voucher"), v.toMap()}, {QStringLiteral("items"), items}, {QStringLiteral("entries"), entries}};
}

// All or nothing: one item or entry that does not read fails the whole voucher, so a draft never
// comes back with lines missing.
std::optional<VoucherModel> unbookedVoucherOf(const QJsonObject& kept, QString* error)
{
    QList<VoucherItemModel> items;
    for (const QJsonValue& v : kept.value(QStringLiteral("items")).toArray()) {
        std::optional<VoucherItemModel> item = VoucherItemModel::fromMap(v.toObject(), error);
        if (!item)
            return std::nullopt;
        items.append(*item);
    }
    QList<VoucherEntryModel> entries;
    for (const QJsonValue& v : kept.value(QStringLiteral("entries")).toArray()) {
        std::optional<VoucherEntryModel> entry = VoucherEntryModel::fromMap(v.toObject(), error);
        if (!entry)
            return std::nullopt;
        entries.append(*entry);
    }
    return VoucherModel::fromMap(kept.value(QStringLiteral("voucher")).toObject(), items, entries, {}, error);
}

} // namespace

void remember(SqliteConnection& c, const VoucherModel& draft)
{
    const QString bill = draft.invoiceId.value_or(QString());
    // Rows are looked up by business and dropped by bill, so a draft lacking either id is not
    // kept, nor is one with a zero total.
    if (bill.isEmpty() || draft.businessId.isEmpty() || draft.totalAmount.isZero())
        return;
    c.run("INSERT OR REPLACE INTO _unbooked_sales (invoice_id, business_id, voucher_id, voucher) VALUES (?, ?, ?, ?)",
          {bill, draft.businessId, draft.id, QString::fromUtf8(QJsonDocument(unbookedJsonOf(draft)).toJson(QJsonDocument::Compact))});
}

// Settled rows are deleted before the read, so a booked voucher is not handed out again. A bill
// marked pending_delete counts as gone; a null sync status counts as present, which is what the
// coalesce is for.
QList<VoucherModel> waiting(SqliteConnection& c, const QString& business)
{
    // The usual case, at every sale: nothing kept, one read.
    if (c.scalar("SELECT 1 FROM _unbooked_sales WHERE business_id = ? LIMIT 1", {business}).isNull())
        return {};
    // Let go: the bill gone, or its voucher landed (here, or from the counter that retried it).
    c.run("DELETE FROM _unbooked_sales WHERE business_id = ? AND (NOT EXISTS (SELECT 1 FROM invoices AS i WHERE i.id = invoice_id "
          "AND coalesce(i._sync_status, '') <> 'pending_delete') OR EXISTS (SELECT 1 FROM vouchers AS v WHERE v.id = voucher_id))",
          {business});
    QList<VoucherModel> out;
    for (const QVariantMap& row : c.query("SELECT invoice_id, voucher FROM _unbooked_sales WHERE business_id = ?", {business})) {
        // A row that does not read is logged and skipped but stays in the table, so the others
        // still come back and the notice repeats at the next call.
        QString error;
        if (std::optional<VoucherModel> v = unbookedVoucherOf(QJsonDocument::fromJson(row.value(QStringLiteral("voucher")).toString().toUtf8()).object(), &error))
            out.append(std::move(*v));
        else
            notice(kUnbookedPrefix, QStringLiteral("the kept voucher of bill %1 does not read: %2").arg(row.value(QStringLiteral("invoice_id")).toString(), error));
    }
    return out;
}

void forget(SqliteConnection& c, const QStringList& billIds)
{
    for (const QString& id : billIds)
        c.run("DELETE FROM _unbooked_sales WHERE invoice_id = ?", {id});
}

} // namespace tv::unbooked_sales
