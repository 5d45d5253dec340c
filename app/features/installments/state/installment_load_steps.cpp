/*
 * Holds the steps a load runs over plan lists: ordering and filtering them, meeting them with the
 * copies of the device and the mirror, rebuilding them from ledger receipts, and preparing the
 * guarded write of the results. The steps keep no state between calls; most match plans by id
 * through a hash of list positions or a set of ids. Plans that a merge or a rebuild took further
 * are meant for copyWrites, together with the stamps stampsOf took from the rows as they were
 * read. That pairing lets the write refuse to overwrite a row that moved on in between. Receipts
 * flow from installmentReceipts into rebuiltFromLedger, which works on plans without progress
 * only.
 */
#include "installment_load_steps.h"

#include "core/offline/sqlite_connection.h"

#include <algorithm>
#include <stdexcept>

namespace tv::installment_load {

namespace {

// A ledger row's date: ISO text, a bare day being its local midnight; none when unreadable.
QDateTime entryDate(const QString& text)
{
    // Ten characters is the length of a bare day such as 2024-03-05. Other text of that length
    // gives an invalid date, and so an invalid result.
    if (text.size() == 10)
        return QDate::fromString(text, Qt::ISODate).startOfDay();
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODate);
    return at;
}

} // namespace

QList<InstallmentModel> newestFirst(QList<InstallmentModel> plans)
{
    // The instants once per plan: comparing local times asks for the zone's offset every time.
    QList<std::pair<qint64, qsizetype>> keys;
    keys.reserve(plans.size());
    // A plan without a valid creation time gets key 0, the epoch, so it sorts after the plans
    // created since 1970. Times 100, 300 and none give the keys (100,0), (300,1), (0,2) and the
    // order 1, 0, 2.
    for (qsizetype i = 0; i < plans.size(); ++i)
        keys.append({plans.at(i).createdAt.isValid() ? plans.at(i).createdAt.toMSecsSinceEpoch() : 0, i});
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<InstallmentModel> out;
    out.reserve(plans.size());
    // Each position occurs once in the keys, so no plan is moved from twice.
    for (const auto& [at, i] : keys)
        out.append(std::move(plans[i]));
    return out;
}

QList<InstallmentModel> replacedById(QList<InstallmentModel> list, const QList<InstallmentModel>& plans)
{
    if (plans.isEmpty())
        return list;
    QHash<QString, qsizetype> at;
    // When an id occurs twice in the replacements, the later one overwrites the earlier position
    // and is the one used.
    for (qsizetype i = 0; i < plans.size(); ++i)
        at.insert(plans.at(i).id, i);
    // The list keeps its order and length: a replacement whose id is not listed is dropped, not
    // appended.
    for (InstallmentModel& plan : list)
        if (const auto p = at.constFind(plan.id); p != at.cend())
            plan = plans.at(*p);
    return list;
}

QList<InstallmentModel> withoutDeleted(QList<InstallmentModel> plans, const QSet<QString>& deletedIds)
{
    if (!deletedIds.isEmpty())
        plans.removeIf([&](const InstallmentModel& p) { return deletedIds.contains(p.id); });
    return plans;
}

QList<InstallmentModel> joinedWithDeviceCopy(QList<InstallmentModel> table, const QList<InstallmentModel>& device)
{
    if (device.isEmpty())
        return table;
    QHash<QString, qsizetype> at;
    at.reserve(device.size());
    for (qsizetype i = 0; i < device.size(); ++i)
        at.insert(device.at(i).id, i);
    // In place: only the plans the copy holds change (the copy keeps a few hundred of thousands).
    for (InstallmentModel& plan : table) {
        const auto copy = at.constFind(plan.id);
        // The table's copy on a tie: the device's is only ever written after it, so one as far
        // paid is older (a status another counter set would be taken back).
        if (copy != at.cend())
            plan = installment_schedule::mergeTwo(plan, device.at(*copy));
    }
    return table;
}

MirrorMerge mergedWithMirror(const QList<InstallmentModel>& table, const QList<InstallmentModel>& mirror, const QSet<QString>& deletedIds)
{
    MirrorMerge out;
    QHash<QString, qsizetype> at;
    at.reserve(table.size());
    for (qsizetype i = 0; i < table.size(); ++i)
        at.insert(table.at(i).id, i);
    QSet<QString> seen;
    for (const InstallmentModel& copy : mirror) {
        // Of several mirror copies with one id the first is used. Without the seen set, a plan the
        // table lacks would be listed as missing twice.
        if (copy.id.isEmpty() || deletedIds.contains(copy.id) || seen.contains(copy.id))
            continue;
        seen.insert(copy.id);
        const auto held = at.constFind(copy.id);
        if (held == at.cend()) {
            out.missing.append(copy);
            continue;
        }
        const InstallmentModel& stored = table.at(*held);
        // With 2 payments stored and 3 after the merge, the plan goes to further; if only its
        // status differs, it is left out.
        const InstallmentModel merged = installment_schedule::mergeTwo(stored, copy);
        // Only progress makes a further copy: names the stored row lacks come with it then.
        if (merged.paidAmount != stored.paidAmount || merged.paidCount != stored.paidCount
            || merged.schedule.size() != stored.schedule.size())
            out.further.append(merged);
    }
    return out;
}

ReadStamps stampsOf(const QList<InstallmentModel>& asRead, const QList<InstallmentModel>& written)
{
    ReadStamps out;
    if (written.isEmpty())
        return out;
    // The figures come from the plans as read, not from the written ones: those already carry the
    // merged progress, which the row does not hold yet, so the check in copyWrites would fail on
    // them.
    QSet<QString> wanted;
    for (const InstallmentModel& p : written)
        wanted.insert(p.id);
    for (const InstallmentModel& p : asRead)
        if (wanted.contains(p.id))
            out.insert(p.id, ReadStamp::of(p));
    return out;
}

LocalUnitOfWork copyWrites(const QString& table, const QList<InstallmentModel>& plans, const ReadStamps& stamps)
{
    LocalUnitOfWork unit;
    for (const InstallmentModel& plan : plans) {
        // A plan without a stamp is refused like a changed one, since nothing tells what its copy
        // was merged from.
        const std::optional<ReadStamp> stamp = stamps.contains(plan.id) ? std::optional(stamps.value(plan.id)) : std::nullopt;
        // The check is added ahead of the same plan's upsert, so that it sees the row before it is
        // overwritten. It captures by value because it can run after this loop has ended.
        unit.write(table, [table, id = plan.id, stamp](SqliteConnection& c) {
            const QList<QVariantMap> rows = c.query(("SELECT paid_amount, paid_count, status, _sync_status FROM " + table + " WHERE id = ?").toUtf8(), {id});
            // A row that has vanished or waits for its delete counts as changed too. With a stamp
            // of 500 paid in 2 payments, a row now at 750 and 3 fails here, and the throw stops
            // the write.
            const bool same = stamp && !rows.isEmpty() && rows.first().value(QStringLiteral("_sync_status")).toString() != u"pending_delete"
                && Money::fromDouble(rows.first().value(QStringLiteral("paid_amount")).toDouble()).value_or(Money()) == stamp->paidAmount
                && rows.first().value(QStringLiteral("paid_count")).toInt() == stamp->paidCount
                && rows.first().value(QStringLiteral("status")).toString() == stamp->status;
            if (!same)
                throw std::runtime_error("the plan " + id.toStdString() + " changed since the load read it");
        });
        unit.upsert(table, plan.id, plan.toJson().toVariantMap());
    }
    return unit;
}

bool showsProgress(const InstallmentModel& plan)
{
    if (plan.paidAmount > Money() || plan.paidCount > 0)
        return true;
    // The schedule is looked at as well: a plan with zero totals still shows progress when a
    // single item is marked paid or partly paid.
    return std::any_of(plan.schedule.cbegin(), plan.schedule.cend(),
                       [](const InstallmentScheduleItem& item) { return item.isPaid || item.paidAmount > Money(); });
}

QList<installment_schedule::LedgerReceipt> installmentReceipts(SqliteConnection& c, const QString& businessId)
{
    // Rows waiting for their delete to be sent are no longer in the ledger.
    static const QByteArray sql = "SELECT customer_id, sub_type, notes, amount, transaction_date FROM transactions "
                                  "WHERE business_id = ? AND sub_type = 'payment_received' "
                                  "AND lower(notes) LIKE '%installment received for%' "
                                  "AND (_sync_status IS NULL OR _sync_status <> 'pending_delete')";
    QList<installment_schedule::LedgerReceipt> out;
    for (const QVariantMap& row : c.query(sql, {businessId})) {
        installment_schedule::LedgerReceipt r;
        const QString customer = row.value(QStringLiteral("customer_id")).toString();
        // An empty customer leaves the field unset, which puts the receipt among those offered to
        // every customer's plans.
        if (!customer.isEmpty())
            r.customerId = customer;
        r.subType = row.value(QStringLiteral("sub_type")).toString();
        r.notes = row.value(QStringLiteral("notes")).toString();
        // An amount that is not a number reads as zero, and one Money cannot hold becomes zero
        // too; the receipt is still listed.
        r.amount = Money::fromDouble(row.value(QStringLiteral("amount")).toDouble()).value_or(Money());
        // An unreadable date is left invalid: the rebuild counts it from the plan's creation.
        r.date = entryDate(row.value(QStringLiteral("transaction_date")).toString());
        out.append(std::move(r));
    }
    return out;
}

QList<InstallmentModel> rebuiltFromLedger(const QList<InstallmentModel>& plans, const QList<installment_schedule::LedgerReceipt>& receipts)
{
    QList<InstallmentModel> out;
    if (receipts.isEmpty())
        return out;
    // Each plan is shown only its customer's receipts and those of no customer.
    QHash<QString, QList<installment_schedule::LedgerReceipt>> byCustomer;
    QList<installment_schedule::LedgerReceipt> ofNone;
    for (const installment_schedule::LedgerReceipt& r : receipts) {
        if (r.customerId && !r.customerId->isEmpty())
            byCustomer[*r.customerId].append(r);
        else
            ofNone.append(r);
    }
    for (const InstallmentModel& plan : plans) {
        if (showsProgress(plan))
            continue;
        // A separate list for each plan, because undated receipts are given this plan's creation
        // time below, which must not reach the next plan.
        QList<installment_schedule::LedgerReceipt> own;
        if (plan.customerId && !plan.customerId->isEmpty()) {
            own = byCustomer.value(*plan.customerId) + ofNone;
        } else {
            // A plan without a customer is shown all receipts. With receipts of A, of B and of no
            // customer, a plan of A gets the first and the last, this one all three.
            own = receipts;
        }
        if (own.isEmpty())
            continue;
        // A receipt without a readable date counts from the plan's creation.
        for (installment_schedule::LedgerReceipt& r : own)
            if (!r.date.isValid())
                r.date = plan.createdAt;
        const InstallmentModel rebuilt = installment_schedule::reconciledFromLedger(plan, own);
        // Receipts that change neither the paid amount nor the count leave the plan out, so no
        // write is queued for it.
        if (rebuilt.paidAmount != plan.paidAmount || rebuilt.paidCount != plan.paidCount)
            out.append(rebuilt);
    }
    return out;
}

} // namespace tv::installment_load
