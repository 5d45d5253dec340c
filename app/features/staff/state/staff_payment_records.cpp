/*
 * Sets up the record store for staff payments, turns a payment into its stored row, and builds the
 * writes that bring a payment back or hand it to another member id. putBack settles which member
 * the payment belongs to, then which id it may use, and fills one unit of work with a withdrawn
 * delete, a new row or nothing. That unit is stored in a single await. staffMovedWrites stores
 * nothing itself: it returns its edits for the caller's transaction.
 */
#include "staff_payment_records.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/record_restore.h"
#include "core/providers/record_store_steps.h"
#include "core/utils/error_hooks.h"

namespace tv {

namespace {

// Descending payment_date is what makes the published list newest first; paymentsOf in the
// notifier keeps that order and does not sort again.
RecordTable paymentsTable()
{
    return {.name = StaffPaymentRecords::kTable,
            .noun = QStringLiteral("staff payment"),
            .orderBy = QStringLiteral("payment_date"),
            .ascending = false,
            .newFirst = true,
            .pullSweepsMissing = true,
            .notSaved = StaffPaymentRecords::kNotSaved};
}

} // namespace

StaffPaymentRecords::StaffPaymentRecords(AppContext& context, QObject* parent) : RecordStore(context, paymentsTable(), parent) {}

// Keys are the column names of `staff_payments`. Both times are written as ISO text with
// milliseconds, so two payments within one second can still sort apart by payment_date.
QVariantMap StaffPaymentRecords::rowOf(const StaffPaymentModel& p)
{
    return {{"id", p.id},
            {"business_id", p.businessId},
            {"staff_id", p.staffId},
            {"staff_name", p.staffName},
            {"type", p.type},
            {"amount", p.amount.toDouble()},
            {"month_key", p.monthKey},
            {"payment_method", p.paymentMethod},
            {"notes", p.notes},
            {"payment_date", p.paymentDate.toString(Qt::ISODateWithMs)},
            {"created_at", p.createdAt.toString(Qt::ISODateWithMs)}};
}

QCoro::Task<bool> StaffPaymentRecords::putBack(StaffPaymentModel payment, bool neverSent)
{
    if (!permitted(StoreRight::add))
        co_return false;
    const Guard guard = this->guard();
    // Its member restored meanwhile under a new id (the member's delete had reached the backend):
    // the payment comes back as that member's, as its other payments did.
    try {
        SqliteConnection& c = context().service<OfflineDatabase>().connection();
        const auto live = [&c](const QString& id) {
            return c.scalar("SELECT 1 FROM staff_accounts WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {id}).isValid();
        };
        const QString again = record_restore::restoredIdOf(payment.staffId);
        // Example: a payment names member A, A has no live row, and the id derived from A, say B,
        // has one: the payment now names B. While A is live, or when neither is, it keeps A.
        if (!payment.staffId.isEmpty() && !live(payment.staffId) && live(again))
            payment.staffId = again;
    } catch (...) {
        // A failed look-up is only logged: the payment goes on with the member id it had, and the
        // next step decides whether it can be stored.
        record_store_steps::log(table(), QStringLiteral("restoring"), error_hooks::currentExceptionText());
    }
    LocalUnitOfWork unit;
    try {
        // Read right before the store, with no wait between, so the way back still holds then.
        SqliteConnection& db = context().service<OfflineDatabase>().connection();
        const record_restore::Return way = record_restore::wayBack(db, kTable, payment.id, neverSent);
        // From here on the withdrawal, the inserted row and the log all use this id, which may
        // differ from the one in the bin copy.
        payment.id = way.id;
        if (way.way == record_restore::Way::withdraw) {
            unit.append(record_restore::withdrawal(kTable, payment.id));
            // A withdrawal writes no payment fields, so the list entry is read back from the
            // stored row, not taken from the bin copy. The guard comes first because this runs
            // after the store, when the list may no longer be the one the restore began with.
            unit.onStored([this, guard, id = payment.id] {
                if (guard.gone() || guard.stale())
                    return;
                const QList<QVariantMap> rows = context().service<OfflineDatabase>().connection().query("SELECT * FROM staff_payments WHERE id = ?", {id});
                if (const std::optional<StaffPaymentModel> back = rows.isEmpty() ? std::nullopt : StaffPaymentModel::fromRow(rows.first()))
                    placeNew(*back);
            });
        } else if (way.way == record_restore::Way::insert) {
            unit.append(addWritesOf(payment.id, rowOf(payment)));
        }
    } catch (...) {
        // Unlike the look-up above, a failure here ends the restore: without a known way back
        // there is no telling which id to write.
        record_store_steps::log(table(), QStringLiteral("restoring"), error_hooks::currentExceptionText());
        setOutcome(StoreOutcome::notSaved(kNotSaved));
        co_return false;
    }
    // Already back (restored here or on another counter): nothing to write.
    if (unit.isEmpty()) {
        setOutcome(StoreOutcome::done());
        co_return true;
    }
    QCoro::Task<bool> storing = record_store_steps::store(context(), std::move(unit));
    if (co_await storing) {
        setOutcome(StoreOutcome::done());
        co_return true;
    }
    if (!guard.gone()) {
        record_store_steps::log(table(), QStringLiteral("restoring"), payment.id);
        setOutcome(StoreOutcome::notSaved(kNotSaved));
    }
    co_return false;
}

LocalUnitOfWork StaffPaymentRecords::staffMovedWrites(SqliteConnection& c, const QString& fromStaffId, const QString& toStaffId)
{
    LocalUnitOfWork unit;
    if (fromStaffId.isEmpty() || toStaffId.isEmpty() || fromStaffId == toStaffId)
        return unit;
    // coalesce matters: in SQL, NULL <> 'pending_delete' is not true, so rows with no sync status
    // would otherwise be left behind under the old id. Rows waiting to be deleted are skipped on
    // purpose.
    const QList<QVariantMap> rows =
        c.query("SELECT id FROM staff_payments WHERE staff_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {fromStaffId});
    // One edit for each row, changing staff_id alone; three payments give three edits in the unit,
    // and staff_name stays as stored.
    for (const QVariantMap& row : rows)
        unit.append(editWritesOf(row.value(QStringLiteral("id")).toString(), {{QStringLiteral("staff_id"), toStaffId}}));
    return unit;
}

} // namespace tv
