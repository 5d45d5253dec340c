#include "entry_voucher_follow.h"

#include "core/app_context.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/table_description.h"
#include "core/utils/async.h"
#include "features/ledger/services/entry_voucher.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/services/voucher_numbering.h"

#include <QtCore/QJsonObject>
#include <QtCore/QUuid>

#include <stdexcept>

namespace tv::entry_voucher_follow {

namespace {

std::optional<QVariantMap> liveRow(SqliteConnection& c, const QString& table, const QString& id)
{
    const QList<QVariantMap> rows =
        c.query(("SELECT * FROM " + table + " WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete' LIMIT 1").toUtf8(), {id},
                TableSpecs::of(table).flagColumns);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool postedByAVoucher(const std::optional<QVariantMap>& row)
{
    return row && !row->value(QStringLiteral("voucher_id")).toString().isEmpty();
}

std::optional<QString> nameOf(SqliteConnection& c, const char* table, const QString& id)
{
    const QVariant name = c.scalar(QByteArray("SELECT name FROM ") + table + " WHERE id = ? LIMIT 1", {id});
    if (name.isNull())
        return std::nullopt;
    return name.toString();
}

// The entry's vouchers still booked, each with its lines.
QList<VoucherModel> bookedVouchers(SqliteConnection& c, const QString& entryId)
{
    QList<VoucherModel> out;
    for (const QVariantMap& header : c.query("SELECT * FROM vouchers WHERE entry_id = ? AND lower(status) = 'approved' "
                                             "AND coalesce(is_reversed, 0) = 0 AND coalesce(_sync_status, '') <> 'pending_delete' "
                                             "ORDER BY created_at",
                                             {entryId})) {
        std::optional<VoucherModel> v = VoucherModel::fromMap(QJsonObject::fromVariantMap(header));
        if (!v)
            throw std::runtime_error("a voucher of the entry does not read");
        for (const QVariantMap& row : c.query("SELECT * FROM voucher_entries WHERE voucher_id = ?", {v->id}))
            if (const std::optional<VoucherEntryModel> line = VoucherEntryModel::fromMap(QJsonObject::fromVariantMap(row)))
                v->entries.append(*line);
        out.append(std::move(*v));
    }
    return out;
}

} // namespace

void follow(AppContext& context, SqliteConnection& c, const QString& entryId)
{
    if (entryId.isEmpty())
        return;
    const std::optional<QVariantMap> ledgerRow = liveRow(c, QStringLiteral("transactions"), entryId);
    const std::optional<QVariantMap> cashRow = liveRow(c, QStringLiteral("cash_entries"), entryId);
    if (postedByAVoucher(ledgerRow) || postedByAVoucher(cashRow))
        return;

    entry_voucher::EntryRows rows;
    if (ledgerRow)
        rows.ledger = TransactionModel::fromRow(*ledgerRow);
    if (cashRow)
        rows.cash = CashEntryModel::fromRow(*cashRow);
    if ((ledgerRow && !rows.ledger) || (cashRow && !rows.cash))
        throw std::runtime_error("the entry's row does not read");
    if (rows.ledger && rows.ledger->customerId)
        rows.partyName = nameOf(c, "customers", *rows.ledger->customerId);
    else if (rows.ledger && rows.ledger->supplierId)
        rows.partyName = nameOf(c, "suppliers", *rows.ledger->supplierId);
    else if (rows.cash && rows.cash->partyId && rows.cash->partyType == CashEntryModel::kCustomer)
        rows.partyName = nameOf(c, "customers", *rows.cash->partyId);
    else if (rows.cash && rows.cash->partyId && rows.cash->partyType == CashEntryModel::kSupplier)
        rows.partyName = nameOf(c, "suppliers", *rows.cash->partyId);
    const std::optional<VoucherModel> wanted = entry_voucher::of(rows);

    VoucherRepository& vouchers = context.service<VoucherRepository>();
    bool kept = false;
    for (const VoucherModel& booked : bookedVouchers(c, entryId)) {
        if (!kept && wanted && entry_voucher::booksTheSame(booked, *wanted)) {
            kept = true;
            continue;
        }
        const QString reason = wanted ? QStringLiteral("Entry changed") : QStringLiteral("Entry deleted");
        vouchers.afterVoucherStored(vouchers.cancelWithin(c, booked.id, booked.businessId, reason));
    }
    if (!wanted || kept)
        return;
    // A new id each time: an entry edited on two counters gets a voucher from each, never one id
    // with two sets of lines.
    VoucherModel voucher = *wanted;
    voucher.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The counter's tag is read once a run; until then the voucher's own random id keeps its
    // number apart from every other counter's.
    QString tag = vouchers.knownCounterTag();
    if (tag.isEmpty()) {
        tag = voucher_numbering::counterTag(voucher.id);
        startDetached(vouchers.counterTag());
    }
    vouchers.afterVoucherStored(vouchers.storeWithin(c, voucher, tag));
}

} // namespace tv::entry_voucher_follow
