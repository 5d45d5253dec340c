// A plan's delete, which takes it to the recycle bin and keeps its id among the deleted ones in
// the same transaction, and its way back from the bin.
#include "features/installments/state/installment_notifier.h"
#include "core/utils/start_only.h"
#include "features/installments/state/installment_notifier_private.h"
#include "features/installments/state/installment_write_steps.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/record_restore.h"
#include "core/utils/amount_text.h"
#include "core/utils/error_hooks.h"
#include "features/installments/services/installment_deleted_ids.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

namespace tv {

namespace steps = installment_write_steps;

namespace {

RecycleBinNotifier::NewItem binCopyOf(const InstallmentModel& plan, QJsonObject copy)
{
    const QString who = plan.customerName.value_or(QString()).trimmed();
    return {.entityType = InstallmentNotifier::kBinKind,
            .moduleCategory = QStringLiteral("party"),
            .title = QStringLiteral("Installment: ") + (who.isEmpty() ? steps::itemWords(plan) : who + QStringLiteral(" \u2022 ") + steps::itemWords(plan)),
            .amountOrDetails = QStringLiteral("Total: ") + amountGroupedText(QStringLiteral("Rs"), plan.totalAmount) +
                               QStringLiteral(" \u2022 Remaining: ") + amountGroupedText(QStringLiteral("Rs"), plan.remainingAmount()),
            .originalData = std::move(copy)};
}

} // namespace

QCoro::Task<bool> InstallmentNotifier::deleteInstallment(QString planId)
{
    const std::optional<InstallmentModel> held = record(planId);
    if (!held) {
        setOutcome(StoreOutcome::refused(kPlanGone));
        co_return false;
    }
    ProviderScope* scope = &context().scope();
    // The row's delete, its queued change and the bin's copy in one transaction: the plan is
    // never gone without its copy. Its payment records and ledger entries stay.
    RemovedAlongside alongside = [this, scope, held](QString business, std::optional<InstallmentModel>) -> LocalUnitOfWork {
        // The copy as the table holds it: a pull may have taken it further than the list shows.
        const InstallmentModel plan = currentCopy(held->id, held).value_or(*held);
        QJsonObject copy = plan.toJson();
        const QVariant status =
            scope->context().service<OfflineDatabase>().connection().scalar("SELECT _sync_status FROM installments WHERE id = ?", {held->id});
        if (status.toString() == QLatin1String("pending_create"))
            copy.insert(kNeverSent, true);
        // Kept among the deleted ids from this moment, so no later load brings it back.
        LocalUnitOfWork unit = recycleBinProvider(*scope).itemWrites(binCopyOf(plan, std::move(copy)), business);
        unit.append(installment_deleted_ids::deletedIdWrites(business, held->id));
        return unit;
    };
    AppContext& c = context();
    AfterRemoved after = [this, &c](QString removed, std::optional<InstallmentModel> listed) -> QCoro::Task<> {
        steps::followInBackground(c, listed ? listed->businessId : QString(), state().listOrEmpty(), std::nullopt, std::nullopt, removed);
        co_return;
    };
    co_return co_await removeRecord(std::move(planId), std::move(alongside), std::move(after));
}

QCoro::Task<bool> InstallmentNotifier::restoreInstallment(QJsonObject data)
{
    std::optional<InstallmentModel> restored = InstallmentModel::fromJson(data);
    if (!restored || restored->id.isEmpty()) {
        setOutcome(StoreOutcome::refused(kUnreadableCopy));
        co_return false;
    }
    AppContext& c = context();
    const Guard guard = this->guard();
    QCoro::Task<std::optional<QString>> finding = restoringBusiness(table().notSaved);
    const std::optional<QString> found = co_await finding;
    if (!found || guard.gone())
        co_return false;
    const QString business = *found;
    // Under its own id only while its delete never left this PC (it still waits, or the backend
    // never knew the plan, and no mirror document carried the id: the counters that read one
    // keep that id deleted for good), else under the id derived from it; from here to the store
    // no wait.
    LocalUnitOfWork unit;
    try {
        SqliteConnection& db = c.service<OfflineDatabase>().connection();
        record_restore::Return way = record_restore::wayBack(db, table().name, restored->id, data.value(kNeverSent).toBool());
        if (way.id == restored->id && way.way != record_restore::Way::back
            && installment_deleted_ids::mayHaveGoneOut(db, business, restored->id))
            way = record_restore::wayBack(db, table().name, record_restore::restoredIdOf(restored->id), true);
        if (way.id == restored->id) {
            unit.append(installment_deleted_ids::forgetDeletedIdWrites(business, restored->id));
            // The mirror's list of deleted plans, held since the last load, lets it go too.
            unit.onStored([guard, this, business, deletedId = restored->id] {
                if (!guard.gone())
                    d->deletedIds[business].remove(deletedId);
            });
        }
        const QString deletedId = restored->id;
        restored->id = way.id;
        restored->businessId = business;
        if (way.way == record_restore::Way::withdraw) {
            unit.append(record_restore::withdrawal(table().name, restored->id));
            unit.onStored([guard, this, id = restored->id] {
                if (guard.gone())
                    return;
                const QList<QVariantMap> rows = context().service<OfflineDatabase>().connection().query("SELECT * FROM installments WHERE id = ?", {id});
                if (const std::optional<InstallmentModel> back = rows.isEmpty() ? std::nullopt : readRow(rows.first(), nullptr))
                    placeNew(*back);
            });
        } else if (way.way == record_restore::Way::insert) {
            unit.append(addWritesOf(restored->id, steps::planRow(*restored)));
            // Back under a new id (the old one stays deleted on every counter): its payment
            // records move to it in the same transaction, so they are its own on every counter.
            unit.append(steps::paymentsMovedWrites(c, db, business, deletedId, restored->id));
        }
    } catch (...) {
        record_store_steps::log(table(), QStringLiteral("restoring"), error_hooks::currentExceptionText());
        setOutcome(StoreOutcome::notSaved(table().notSaved));
        co_return false;
    }
    if (!unit.isEmpty()) {
        QCoro::Task<bool> storing = record_store_steps::store(c, std::move(unit));
        if (!co_await storing) {
            record_store_steps::log(table(), QStringLiteral("restoring"), QStringLiteral("the local table refused ") + restored->id);
            if (!guard.gone())
                setOutcome(StoreOutcome::notSaved(record_store_steps::diskWasFull(c) ? kDiskFull : table().notSaved));
            co_return false;
        }
    }
    if (guard.gone())
        co_return true;
    setOutcome(StoreOutcome::done());
    // The list takes a plan stored under a new id once it is read back: the mirror has it now.
    QList<InstallmentModel> plans = state().listOrEmpty();
    if (std::none_of(plans.cbegin(), plans.cend(), [&](const InstallmentModel& p) { return p.id == restored->id; }))
        plans.prepend(*restored);
    steps::followInBackground(c, business, std::move(plans), *restored, std::nullopt);
    co_return true;
}

TV_START_ONLY void registerInstallmentRestorer()
{
    RecycleBinRestorers::add(InstallmentNotifier::kBinKind, [](AppContext& context, RecycleBinItem item) -> QCoro::Task<RecycleBinRestore> {
        InstallmentNotifier& store = installmentsProvider(context.scope());
        QCoro::Task<bool> restoring = store.restoreInstallment(item.originalData);
        if (co_await restoring)
            co_return RecycleBinRestore::done();
        co_return RecycleBinRestore::failed(store.lastError().value_or(QString()));
    });
}

} // namespace tv
