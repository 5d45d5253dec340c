/*
 * Supplies the pieces that a plan's writes are put together from, and the refresh that comes after
 * them. Functions that return a LocalUnitOfWork store nothing themselves: the caller appends the
 * unit to its own, so the rows stand or fall with the rest of the action. Their onStored hooks
 * wait until that unit is stored. Once it is, followInBackground updates the device copy first and
 * the mirror documents second, outside the transaction, so trouble there does not undo the write.
 */
#include "installment_write_steps.h"

#include "core/app_context.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/record_store_steps.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/installments/data/installment_tables.h"
#include "features/installments/services/installment_mirror.h"
#include "features/installments/services/installment_storage.h"

#include <stdexcept>

namespace tv::installment_write_steps {

QString receiptNumber(const QString& prefix, const QString& paymentId, const QDateTime& on)
{
    // The dashes go first, so the eight characters taken are digits of the id wherever its dashes
    // stand. An id with fewer than eight gives a shorter number, not an error.
    QString digits = paymentId;
    digits.remove(QLatin1Char('-'));
    return prefix + on.toString(QStringLiteral("yyMMdd")) + QLatin1Char('-') + digits.left(8).toUpper();
}

bool receiptHeld(SqliteConnection& db, const QString& business, const QString& number)
{
    // The value itself does not matter: a valid result means that a row exists. Rows waiting for
    // their delete are not filtered out, so their numbers still count as held.
    return db.scalar("SELECT 1 FROM installment_payments WHERE receipt_number = ? AND business_id = ? LIMIT 1", {number, business}).isValid();
}

LocalUnitOfWork recordWrites(AppContext& context, const InstallmentPaymentRecord& record, std::shared_ptr<bool> taken)
{
    LocalUnitOfWork unit;
    const QString business = record.businessId;
    const QString number = record.receiptNumber;
    // The check runs later, when the unit is stored, so it captures its own copies of the number
    // and the business and not a reference to `record`.
    unit.insert(installmentPaymentsTable().name, record.id, record.toRow(), [taken, business, number](SqliteConnection& db, QVariantMap&) {
        if (receiptHeld(db, business, number)) {
            *taken = true;
            // The shared flag is set before the throw and outlives the rollback; by it the caller
            // tells a taken number, worth another try, from any other failure.
            throw std::runtime_error("receipt number already held: " + number.toStdString());
        }
    });
    unit.onStored([&context, id = record.id] { record_store_steps::nudge(context, installmentPaymentsTable(), id, QStringLiteral("insert")); });
    return unit;
}

LocalUnitOfWork paymentsMovedWrites(AppContext& context, SqliteConnection& db, const QString& business, const QString& fromPlanId,
                                    const QString& toPlanId)
{
    LocalUnitOfWork unit;
    // An empty unit is a valid answer, which the caller can append without a check; with equal ids
    // there is nothing to move.
    if (fromPlanId.isEmpty() || toPlanId.isEmpty() || fromPlanId == toPlanId)
        return unit;
    const QString table = installmentPaymentsTable().name;
    // The coalesce matters: in SQL a NULL status compared with <> gives NULL, so without it rows
    // that have no sync status would be left behind under the old plan id.
    const QList<QVariantMap> rows = db.query("SELECT id FROM installment_payments WHERE installment_id = ? AND business_id = ?"
                                             " AND coalesce(_sync_status, '') <> 'pending_delete'",
                                             {fromPlanId, business});
    for (const QVariantMap& row : rows) {
        const QString id = row.value(QStringLiteral("id")).toString();
        unit.update(table, id, {{QStringLiteral("installment_id"), toPlanId}});
        unit.onStored([&context, id] { record_store_steps::nudge(context, installmentPaymentsTable(), id, QStringLiteral("update")); });
    }
    return unit;
}

LedgerPaymentMethod ledgerMethodOf(const QString& method)
{
    // Case and outer spaces are ignored but the word must match whole: " Cash " gives cash, while
    // "bank transfer" falls through to other.
    const QString m = method.trimmed().toLower();
    if (m == u"cash")
        return LedgerPaymentMethod::cash;
    if (m == u"bank")
        return LedgerPaymentMethod::bank;
    if (m == u"jazzcash")
        return LedgerPaymentMethod::online;
    if (m == u"cheque")
        return LedgerPaymentMethod::cheque;
    return LedgerPaymentMethod::other;
}

QVariantMap planRow(const InstallmentModel& plan)
{
    // The id is among the columns, as an insert needs; an edit has to take it out first.
    return plan.toJson().toVariantMap();
}

QString itemWords(const InstallmentModel& plan)
{
    const QString item = plan.itemName.value_or(QString()).trimmed();
    return item.isEmpty() ? QStringLiteral("Plan") : item;
}

namespace {

// Takes its arguments by value, because the coroutine runs on after its caller has returned. Each
// optional switches on its own step.
QCoro::Task<> follow(AppContext& context, QString business, QList<InstallmentModel> plans, std::optional<InstallmentModel> plan,
                     std::optional<InstallmentPaymentRecord> payment, std::optional<QString> deleted)
{
    // A delete whose plan was no longer listed arrives with an empty business, and there is then
    // no copy to address.
    if (business.isEmpty())
        co_return;
    const ContextAlive alive = ContextAlive::of(context);
    try {
        if (plan) {
            QCoro::Task<> keeping = InstallmentStorage::addOrUpdateInstallment(business, *plan);
            co_await keeping;
        }
        if (deleted) {
            QCoro::Task<> dropping = InstallmentStorage::deleteInstallment(business, *deleted);
            co_await dropping;
        }
        if (payment) {
            QCoro::Task<> recording = InstallmentStorage::recordPayment(business, *payment);
            co_await recording;
        }
    } catch (...) {
        // A failed step skips the remaining device copy steps but not the mirror, which is still
        // written below.
        notice(QStringLiteral("Installment device copy notice: "), error_hooks::currentExceptionText());
    }
    // The context may have closed during the waits above, so this check has to come before the
    // service is fetched from it.
    if (alive.gone())
        co_return;
    InstallmentMirror& mirror = context.service<InstallmentMirror>();
    // The deleted id is named to the mirror explicitly, besides being absent from `plans`.
    QSet<QString> gone;
    if (deleted)
        gone.insert(*deleted);
    QCoro::Task<> savingPlans = mirror.savePlans(business, std::move(plans), std::move(gone));
    co_await savingPlans;
    if (payment && !alive.gone()) {
        QCoro::Task<> savingPayments = mirror.savePayments(business);
        co_await savingPayments;
    }
}

} // namespace

void followInBackground(AppContext& context, QString business, QList<InstallmentModel> plans, std::optional<InstallmentModel> plan,
                        std::optional<InstallmentPaymentRecord> payment, std::optional<QString> deleted)
{
    // After the write has answered: the copies of a big list take a while, and the write is done.
    record_store_steps::postToGui([&context, alive = ContextAlive::of(context), business = std::move(business), plans = std::move(plans),
                                   plan = std::move(plan), payment = std::move(payment), deleted = std::move(deleted)]() mutable {
        // The posted call holds the context by reference, so it asks whether the context is still
        // there before touching it. The captured values are moved out, which is fine as the call
        // is meant to run once.
        if (!alive.gone())
            startDetached(follow(context, std::move(business), std::move(plans), std::move(plan), std::move(payment), std::move(deleted)));
    });
}

} // namespace tv::installment_write_steps
