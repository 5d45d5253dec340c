#pragma once
// The rows of the synced table `staff_payments` of the active business on the store template: the
// one write path of every payment (the row with its queued change, and what the same action
// writes with it, in one local transaction), the list read on the database worker, reloaded on a
// business switch and when rows arrive from another counter. StaffPaymentsNotifier publishes it.
#include "core/providers/record_store.h"
#include "features/staff/models/staff_payment_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class SqliteConnection;

class StaffPaymentRecords : public RecordStore<StaffPaymentModel> {
public:
    static inline const QString kTable = QStringLiteral("staff_payments");
    static inline const QString kNotSaved = QStringLiteral("The payment could not be saved on this PC. Please try again.");

    explicit StaffPaymentRecords(AppContext& context, QObject* parent = nullptr);

    using RecordStore::NewRow;
    using RecordStore::RemovedAlongside;

    // The payment's row, and what the same action stores with it (its expense posting), built
    // once the business is known; false with the reason in lastError when refused or not stored.
    using MakePayment = std::function<QCoro::Task<NewRow>(QString business)>;
    QCoro::Task<bool> add(MakePayment make) { return addRecord(std::move(make)); }
    // The delete with what it stores beside it (the recycle bin's copy), in one transaction.
    QCoro::Task<bool> remove(QString id, RemovedAlongside alongside) { return removeRecord(std::move(id), std::move(alongside)); }
    // A payment put back from the recycle bin: under its own id while the file allows it (its
    // delete still waits to be sent, or neverSent: the backend never knew it), else under the id
    // every counter derives from it, since the backend keeps a deleted id deleted. The taken-back
    // delete, or the row with its queued change, in one local transaction.
    QCoro::Task<bool> putBack(StaffPaymentModel payment, bool neverSent);

    // A member restored under a new id keeps its payments: each of the old id's rows edited to
    // name the new one, for the restore's own transaction. Reads the file now; throws when it
    // cannot be read.
    LocalUnitOfWork staffMovedWrites(SqliteConnection& c, const QString& fromStaffId, const QString& toStaffId);

    // The stored row of a payment.
    static QVariantMap rowOf(const StaffPaymentModel& payment);
};

} // namespace tv
