// The store's construction and its load; its writes are in installment_writes.cpp.
#include "installment_notifier.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"

#include <QtCore/QJsonArray>

#include <algorithm>
#include <stdexcept>
#include "features/installments/data/installment_tables.h"
#include "features/installments/services/installment_deleted_ids.h"
#include "features/installments/services/installment_mirror.h"
#include "features/installments/services/installment_storage.h"
#include "features/installments/state/installment_load_read.h"
#include "features/installments/state/installment_load_steps.h"
#include "features/installments/state/installment_notifier_private.h"

namespace tv {

namespace {

const QString kRemoteNotice = QStringLiteral("Installment remote sync error (using local data): ");

} // namespace

InstallmentNotifier::InstallmentNotifier(AppContext& context, QObject* parent)
    : RecordStore<InstallmentModel>(context, installmentsTable(), parent), d(std::make_unique<Private>())
{
    startDetached(load());
}

InstallmentNotifier::~InstallmentNotifier() = default;

void InstallmentNotifier::joinAppReset()
{
    RecordStore<InstallmentModel>::joinAppReset();
}

void InstallmentNotifier::resetState()
{
    // The deleted ids stay: they are kept per business.
    RecordStore<InstallmentModel>::resetState();
}

QCoro::Task<QSet<QString>> InstallmentNotifier::deletedPlanIds(QString business)
{
    const QPointer<QObject> self(this);
    QCoro::Task<QSet<QString>> reading = installment_deleted_ids::loadDeletedIds(context(), business);
    QSet<QString> ids = co_await reading;
    if (self)
        ids.unite(d->deletedIds.value(business));
    co_return ids;
}

QCoro::Task<> InstallmentNotifier::load()
{
    const Guard guard = this->guard();
    // A write stored while this load reads is laid over every list it publishes.
    const WatchedWrites watched(*this, guard);
    try {
        QCoro::Task<QString> asking = record_store_steps::business(context());
        const QString business = co_await asking;
        if (guard.stale())
            co_return;
        if (business.isEmpty()) {
            publishWhole({});
            co_return;
        }
        QCoro::Task<QSet<QString>> gathering = deletedPlanIds(business);
        QSet<QString> deleted = co_await gathering;
        if (guard.stale())
            co_return;

        // The table is the record; the device copy follows it. The ledger is local too: offline,
        // the plans it rebuilds come with this read, online with the read after the merge.
        const bool online = record_store_steps::backendReachable(context());
        // The table is read on the database worker while the device copy is parsed, and meets it
        // there once both are read. A file in memory has no worker: it is read after the copy.
        OfflineDatabase& database = context().service<OfflineDatabase>();
        const bool overlapped = database.isPersistent() && !database.connection().isMemory();
        const auto handoff = std::make_shared<installment_load::DeviceCopyHandoff>();
        installment_load::DeviceCopyHandoff::Giver giver(handoff);
        std::optional<QCoro::Task<installment_load::TableRead>> early;
        if (overlapped) {
            early.emplace(installment_load::readTable(
                context(), {.businessId = business, .deletedIds = deleted, .laterDevice = handoff, .rebuildFromLedger = !online}));
        }

        // The device copy paints first.
        QCoro::Task<QList<InstallmentModel>> copying = InstallmentStorage::loadInstallments(business);
        QList<InstallmentModel> device = installment_load::withoutDeleted(co_await copying, deleted);
        if (guard.stale())
            co_return;
        giver.give(device);
        if (!device.isEmpty())
            publishWhole(laidOver(device, *watched.writes));

        try {
            QCoro::Task<installment_load::TableRead> reading = early ? std::move(*early)
                                                                     : installment_load::readTable(context(), {.businessId = business,
                                                                                                               .deletedIds = deleted,
                                                                                                               .device = std::move(device),
                                                                                                               .rebuildFromLedger = !online});
            installment_load::TableRead read = co_await reading;
            if (guard.stale())
                co_return;
            for (const QString& error : std::as_const(read.unreadable))
                notice(QStringLiteral("Skipped unreadable installment row: "), error);
            QCoro::Task<QList<InstallmentModel>> rebuilding = storeRebuilt(std::move(read.plans), std::move(read.rebuilt), read.stamps, guard);
            QList<InstallmentModel> list = co_await rebuilding;
            if (guard.stale())
                co_return;
            publishWhole(laidOver(list, *watched.writes));
            startDetached(InstallmentStorage::saveInstallments(business, std::move(list)));
        } catch (...) {
            notice(QStringLiteral("Installment SQLite load notice: "), error_hooks::currentExceptionText());
        }

        if (online) {
            try {
                QCoro::Task<> merging = mergeOnline(business, guard, watched);
                co_await merging;
            } catch (...) {
                if (!guard.gone())
                    notice(kRemoteNotice, error_hooks::currentExceptionText());
            }
        }
    } catch (...) {
        if (!guard.stale() && !state().list) {
            const QString why = error_hooks::currentExceptionText();
            record_store_steps::log(table(), QStringLiteral("loading"), why);
            setState(State{State::Status::error, std::nullopt, why});
        }
    }
    // A load that could show nothing ends with an empty list, never in loading.
    if (!guard.stale() && !state().loaded())
        publishWhole(state().listOrEmpty());
}

QCoro::Task<> InstallmentNotifier::mergeOnline(QString business, Guard guard, const WatchedWrites& watched)
{
    // The backend's rows into the table by the progress rule (the table's own merge).
    QCoro::Task<bool> pulling = pullRemote(business);
    co_await pulling;
    if (guard.stale())
        co_return;
    // The mirror's documents; its deleted ids are kept with this device's from now on.
    QCoro::Task<InstallmentMirror::Documents> loading = context().service<InstallmentMirror>().loadDocuments(business, true);
    InstallmentMirror::Documents mirror = co_await loading;
    if (guard.stale())
        co_return;
    QCoro::Task<QSet<QString>> gathering = deletedPlanIds(business);
    QSet<QString> deleted = co_await gathering;
    if (guard.stale())
        co_return;
    deleted.unite(mirror.deletedIds);
    d->deletedIds[business].unite(mirror.deletedIds);

    QCoro::Task<installment_load::TableRead> reading = installment_load::readTable(
        context(), {.businessId = business, .deletedIds = deleted, .rebuildFromLedger = true, .mirror = mirror.plans, .mirrorPayments = mirror.payments});
    installment_load::TableRead read = co_await reading;
    if (guard.stale())
        co_return;
    for (const QString& error : std::as_const(read.unreadable))
        notice(QStringLiteral("Skipped unreadable installment row: "), error);

    // What only the mirror holds is stored as pulled rows are; a plan deleted elsewhere leaves the
    // table as a pulled delete takes it (a row with a change waiting stays).
    QJsonArray missing;
    for (const InstallmentModel& plan : std::as_const(read.missing))
        missing.append(plan.toJson());
    QJsonArray missingPayments;
    for (const InstallmentPaymentRecord& r : std::as_const(read.missingPayments))
        missingPayments.append(r.toJson());
    const QStringList swept(deleted.cbegin(), deleted.cend());
    QCoro::Task<> storingPlans = installment_load::storeAsPulled(context(), kTable, business, std::move(missing), swept);
    co_await storingPlans;
    if (guard.stale())
        co_return;
    QCoro::Task<> storingPayments = installment_load::storeAsPulled(context(), installmentPaymentsTable().name, business, std::move(missingPayments));
    co_await storingPayments;
    if (guard.stale())
        co_return;

    // The copies further than the table's, and the rebuilt ones, go out as edits do.
    QList<InstallmentModel> changed = read.further + read.rebuilt;
    QList<InstallmentModel> list = std::move(read.plans);
    if (!read.further.isEmpty()) {
        QCoro::Task<bool> storing = context().service<OfflineRepository>().store(installment_load::copyWrites(kTable, read.further, read.stamps));
        const bool stored = co_await storing;
        if (guard.stale())
            co_return;
        if (!stored)
            throw std::runtime_error("the mirror's further copies were not stored");
        for (const InstallmentModel& plan : std::as_const(read.further))
            record_store_steps::nudge(context(), table(), plan.id, QStringLiteral("update"));
    }
    QCoro::Task<QList<InstallmentModel>> rebuilding = storeRebuilt(std::move(list), std::move(read.rebuilt), read.stamps, guard);
    list = co_await rebuilding;
    if (guard.stale())
        co_return;
    publishWhole(laidOver(list, *watched.writes));
    startDetached(InstallmentStorage::saveInstallments(business, list));

    // The mirror follows when this load changed a plan or the mirror lacks one.
    QSet<QString> inMirror;
    for (const InstallmentModel& plan : std::as_const(mirror.plans))
        inMirror.insert(plan.id);
    const bool lacking = std::any_of(list.cbegin(), list.cend(), [&](const InstallmentModel& p) { return !inMirror.contains(p.id); });
    // A plan deleted here while offline that the mirror still lists would come back on the other
    // counters from it: the next save carries its id.
    const bool listsDeleted = std::any_of(deleted.cbegin(), deleted.cend(), [&](const QString& id) { return inMirror.contains(id); });
    if (listsDeleted || (!list.isEmpty() && (!changed.isEmpty() || lacking || !mirror.hadPlans))) {
        startDetached(context().service<InstallmentMirror>().savePlans(business, list));
        startDetached(context().service<InstallmentMirror>().savePayments(business));
    }
}

QCoro::Task<QList<InstallmentModel>> InstallmentNotifier::storeRebuilt(QList<InstallmentModel> list, QList<InstallmentModel> rebuilt,
                                                                       installment_load::ReadStamps stamps, Guard guard)
{
    if (rebuilt.isEmpty())
        co_return list;
    // The rebuilt progress goes out as any edit does: the row with its queued change.
    QCoro::Task<bool> storing = context().service<OfflineRepository>().store(installment_load::copyWrites(kTable, rebuilt, stamps));
    const bool stored = co_await storing;
    if (!stored || guard.gone())
        co_return list;
    for (const InstallmentModel& plan : std::as_const(rebuilt))
        record_store_steps::nudge(context(), table(), plan.id, QStringLiteral("update"));
    co_return installment_load::replacedById(std::move(list), rebuilt);
}

InstallmentNotifier& installmentsProvider(ProviderScope& scope)
{
    return keptRecordStore<InstallmentNotifier>(scope);
}

InstallmentNotifier& installmentsProvider()
{
    return installmentsProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_installment_notifier.cpp"
