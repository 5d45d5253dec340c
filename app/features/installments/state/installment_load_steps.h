#pragma once
// The load's own steps that need no store: how the table's plans meet the device copy, how the
// mirror's copies meet the table's, and the rebuild of plans without progress from the ledger's
// installment receipts. Each is plain work on lists (and one read of the local file), so the load
// runs them on the database worker.
#include "core/offline/local_unit_of_work.h"
#include "features/installments/models/installment_model.h"
#include "features/installments/services/installment_schedule.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

namespace tv {

class SqliteConnection;

namespace installment_load {

// Newest first by creation time (ties keep their order).
QList<InstallmentModel> newestFirst(QList<InstallmentModel> plans);

// The list with these plans in place of the listed ones of their ids.
QList<InstallmentModel> replacedById(QList<InstallmentModel> list, const QList<InstallmentModel>& plans);

QList<InstallmentModel> withoutDeleted(QList<InstallmentModel> plans, const QSet<QString>& deletedIds);

// The table's plans, each met by the device's copy of the same id: the copy with more payment
// progress wins, ties keep the table's (names it lacks come from the device's). A plan only the
// device holds is not listed: the table is the record (a plan deleted on another counter has left
// it).
QList<InstallmentModel> joinedWithDeviceCopy(QList<InstallmentModel> table, const QList<InstallmentModel>& device);

// What the mirror's copies change in the table.
struct MirrorMerge {
    // Plans the table holds that the mirror's copy took further: written again whole, queued.
    QList<InstallmentModel> further;
    // Plans only the mirror holds (and not deleted): stored as the backend's rows are.
    QList<InstallmentModel> missing;
};
MirrorMerge mergedWithMirror(const QList<InstallmentModel>& table, const QList<InstallmentModel>& mirror, const QSet<QString>& deletedIds);

// A plan's row as the load read it: what a copy the load writes back was merged from.
struct ReadStamp {
    Money paidAmount{};
    int paidCount = 0;
    QString status;
    static ReadStamp of(const InstallmentModel& plan) { return {plan.paidAmount, plan.paidCount, plan.status}; }
};
using ReadStamps = QHash<QString, ReadStamp>;
// The stamps of these ids among the plans as read (ids not among them are left out).
ReadStamps stampsOf(const QList<InstallmentModel>& asRead, const QList<InstallmentModel>& written);

// The merged copies written whole with their queued changes, in one transaction that stores
// nothing when any of their rows changed since the load read it (a payment, a status or a delete
// stored meanwhile is never taken back by the older copy; the next load merges again).
LocalUnitOfWork copyWrites(const QString& table, const QList<InstallmentModel>& plans, const ReadStamps& stamps);

// Whether the plan shows any payment progress (the ledger rebuild leaves such plans alone).
bool showsProgress(const InstallmentModel& plan);

// The business's "payment_received" ledger rows whose notes name an installment receipt; read by
// one statement, never the whole ledger.
QList<installment_schedule::LedgerReceipt> installmentReceipts(SqliteConnection& c, const QString& businessId);

// The plans without progress that the receipts rebuild (only those that changed).
QList<InstallmentModel> rebuiltFromLedger(const QList<InstallmentModel>& plans, const QList<installment_schedule::LedgerReceipt>& receipts);

} // namespace installment_load
} // namespace tv
