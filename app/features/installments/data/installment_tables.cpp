#include "installment_tables.h"

#include "core/app_context.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_payload.h"
#include "core/offline/sync_queue.h"
#include "core/offline/sync_queue_item.h"
#include "core/offline/table_description.h"
#include "core/providers/provider_scope.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/utils/start_only.h"
#include "features/customers/state/customer_notifier.h"
#include "features/installments/data/installment_backend_row.h"
#include "features/installments/services/installment_schedule.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {

namespace {

const QString kPlans = QStringLiteral("installments");
const QString kNotesBlock = QStringLiteral("__INST_DATA:");

// The columns the backend's table has.
const QStringList& backendColumns()
{
    static const QStringList columns{"id", "business_id", "customer_id", "total_amount", "installment_count", "amount_per_installment",
                                     "start_date", "next_due_date", "reminder_enabled", "notes", "status", "created_at"};
    return columns;
}

void cleanPlan(QJsonObject& payload, PayloadPurpose purpose)
{
    // An update's payload has lost its id; the row is read with a stand-in one.
    QJsonObject whole = payload;
    if (purpose == PayloadPurpose::update)
        whole.insert(QStringLiteral("id"), QStringLiteral("-"));
    const bool isWhole = whole.contains(QLatin1String("business_id")) && whole.contains(QLatin1String("total_amount"))
        && whole.contains(QLatin1String("installment_count")) && whole.contains(QLatin1String("start_date"));
    if (isWhole) {
        if (const std::optional<InstallmentModel> plan = InstallmentModel::fromJson(whole)) {
            payload = installmentBackendRow(*plan);
            if (purpose == PayloadPurpose::update)
                payload.remove(QStringLiteral("id"));
            return;
        }
    }
    // Every write of the store queues the whole row. The backend holds a plan's progress only in
    // the notes' data block: a part without it leaves the paid figures there as they were.
    if (purpose == PayloadPurpose::update && !payload.value(QLatin1String("notes")).toString().contains(kNotesBlock))
        notice(QStringLiteral("Installment partial update notice: "),
               QStringLiteral("sent without its payment progress: ") + QStringList(payload.keys()).join(QStringLiteral(", ")));
    // Some columns only (or a row that cannot be read): the backend's own columns of them. Notes
    // without the data block would wipe the block the backend holds, so they stay here.
    for (auto it = payload.begin(); it != payload.end();) {
        const bool plainNotes = it.key() == QLatin1String("notes") && !it.value().toString().contains(kNotesBlock);
        it = !backendColumns().contains(it.key()) || plainNotes ? payload.erase(it) : std::next(it);
    }
    for (const char* day : {"start_date", "next_due_date"})
        if (const QJsonValue v = payload.value(QLatin1String(day)); v.isString())
            payload.insert(QLatin1String(day), v.toString().left(10));
    if (payload.contains(QLatin1String("customer_id")))
        sync_payload::uuidOrNull(payload, "customer_id", false);
}

TableSpec::RowAdjuster preparePlans(AppContext& context, const QString&, const QJsonArray&)
{
    // The customers as the list holds them now (none when it was never loaded), copied here on the
    // window's thread for the merge's.
    CustomerNames names;
    ProviderScope& scope = context.scope();
    if (scope.contains<CustomerNotifier>())
        for (const CustomerModel& c : customersProvider(scope).state().listOrEmpty())
            if (c.id && !c.name.isEmpty())
                names.insert(*c.id, c.name);
    return [names](QJsonObject& row) {
        // A row that cannot be read is stored as it came; the store's read leaves it out.
        if (std::optional<QJsonObject> local = installmentLocalRow(row, names))
            row = std::move(*local);
    };
}

QString idsJson(const QJsonArray& rows)
{
    QJsonArray ids;
    for (const QJsonValue& r : rows)
        if (const QJsonValue id = r.toObject().value(QLatin1String("id")); id.isString())
            ids.append(id);
    return QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
}

std::optional<InstallmentModel> planOfRow(const QVariantMap& row)
{
    QJsonObject json = QJsonObject::fromVariantMap(row);
    json.remove(QStringLiteral("_sync_status"));
    json.remove(QStringLiteral("_local_updated_at"));
    return InstallmentModel::fromJson(json);
}

bool moreProgress(const InstallmentModel& a, const InstallmentModel& b)
{
    return a.paidAmount != b.paidAmount || a.paidCount != b.paidCount || a.status != b.status;
}

// A plan's payment progress as its columns hold it, compared as the plans' rule compares it.
std::pair<qint64, int> progressOf(const QVariantMap& row)
{
    return {Money::fromDouble(row.value(QStringLiteral("paid_amount")).toDouble()).value_or(Money()).paisas(), row.value(QStringLiteral("paid_count")).toInt()};
}

// Read in the merge's transaction before the pulled rows are stored: the synced plans here that
// carry payment progress (a plan with a change waiting is not overwritten by the merge at all).
// Put back once they are stored: where the stored copy was further, it stays (mergeTwo) and is
// queued again; a plan kept as deleted leaves again. Only plans whose progress went back are read
// as plans.
TableSpec::PutBack holdPlans(SqliteConnection& c, const QJsonArray& rows, const std::optional<QStringList>&)
{
    const QString ids = idsJson(rows);
    QHash<QString, QVariantMap> held;
    for (QVariantMap& r : c.query("SELECT * FROM installments WHERE id IN (SELECT value FROM json_each(?))"
                                  " AND coalesce(_sync_status, 'synced') = 'synced' AND (paid_amount > 0 OR paid_count > 0)",
                                  {ids}, {QStringLiteral("reminder_enabled")}))
        held.insert(r.value(QStringLiteral("id")).toString(), std::move(r));
    return [held, ids](SqliteConnection& c) {
        try {
            c.run("DELETE FROM installments WHERE id IN (SELECT value FROM json_each(?)) AND coalesce(_sync_status, 'synced') = 'synced'"
                  " AND EXISTS (SELECT 1 FROM installment_deleted_ids d WHERE d.business_id = installments.business_id AND d.plan_id = installments.id)",
                  {ids});
            const QString now = Clock::instance().now().toUTC().toString(Qt::ISODateWithMs);
            for (auto it = held.cbegin(); it != held.cend(); ++it) {
                const QList<QVariantMap> stored = c.query("SELECT * FROM installments WHERE id = ? AND coalesce(_sync_status, 'synced') = 'synced'",
                                                          {it.key()}, {QStringLiteral("reminder_enabled")});
                if (stored.isEmpty() || progressOf(stored.first()) >= progressOf(it.value()))
                    continue;
                const std::optional<InstallmentModel> pulled = planOfRow(stored.first());
                const std::optional<InstallmentModel> mine = planOfRow(it.value());
                if (!pulled || !mine)
                    continue;
                const InstallmentModel kept = installment_schedule::mergeTwo(*pulled, *mine);
                if (!moreProgress(kept, *pulled))
                    continue;
                QVariantMap row = kept.toJson().toVariantMap();
                row.remove(QStringLiteral("id"));
                QStringList sets;
                QVariantList binds;
                for (auto col = row.cbegin(); col != row.cend(); ++col) {
                    sets << col.key() + QStringLiteral(" = ?");
                    binds << col.value();
                }
                binds << now << it.key();
                // The row and its queued change together, or neither (the pulled copy then stands).
                SqliteSavepoint both(c);
                c.run(("UPDATE installments SET " + sets.join(QStringLiteral(", ")) + ", _sync_status = 'pending_update', _local_updated_at = ? WHERE id = ?").toUtf8(),
                      binds);
                SyncQueue::enqueueWithinOn(c, SyncOperation::update, it.key(), kPlans, row, now);
                both.release();
            }
        } catch (const std::exception& e) {
            notice(QStringLiteral("Installment pull notice: "), QString::fromUtf8(e.what()));
        }
    };
}

} // namespace

TV_START_ONLY void registerInstallmentTables()
{
    TableSpec plans = TableSpec::pulledTable(kPlans, PushKind::insert, QStringLiteral("created_at"));
    plans.flagColumns = {QStringLiteral("reminder_enabled")};
    plans.cleanPayload = cleanPlan;
    plans.preparePull = preparePlans;
    plans.holdBeforeMerge = holdPlans;
    TableSpecs::add(plans);

    TableSpec payments = TableSpec::pulledTable(QStringLiteral("installment_payments"), PushKind::insert, QStringLiteral("created_at"));
    TableSpecs::add(payments);
}

RecordTable installmentsTable()
{
    // Plans are not gated by the device's rights; the ledger entries booked with them are.
    return {.name = QStringLiteral("installments"),
            .noun = QStringLiteral("installment"),
            .orderBy = QStringLiteral("created_at"),
            .ascending = false,
            .newFirst = true,
            // A plan another counter deleted leaves this one at its next load.
            .pullSweepsMissing = true,
            .editStoresWhole = true,
            .asksRights = false,
            .notSaved = QStringLiteral("The installment plan could not be saved on this PC. Please try again.")};
}

RecordTable installmentPaymentsTable()
{
    return {.name = QStringLiteral("installment_payments"),
            .noun = QStringLiteral("installment payment"),
            .orderBy = QStringLiteral("created_at"),
            .ascending = false,
            .newFirst = true,
            .asksRights = false,
            .notSaved = QStringLiteral("The payment could not be saved on this PC. Please try again.")};
}

} // namespace tv
