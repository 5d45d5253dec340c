#pragma once
// The parts the store's writes share: receipt numbers, a payment record's rows in a write's
// transaction, the ledger method of a payment, and what follows a stored write in the background.
#include "core/offline/local_unit_of_work.h"
#include "features/installments/models/installment_model.h"
#include "features/installments/models/installment_payment_record.h"
#include "features/ledger/models/transaction_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace tv {

class AppContext;
class SqliteConnection;

namespace installment_write_steps {

// "REC-" or "ADV-", the day of the payment and the first eight hex digits of the payment's own
// random id: "REC-261221-3F9A0C12". Another counter's payment of the same day differs by its id,
// and the write's transaction turns down a number the business already holds (see recordWrites).
QString receiptNumber(const QString& prefix, const QString& paymentId, const QDateTime& on);
bool receiptHeld(SqliteConnection& db, const QString& business, const QString& number);

// The record's row with its queued insert. In the transaction, before the row is written, a
// receipt number the business already holds sets *taken and throws, so nothing of the action is
// stored and the caller tries again with a new number.
LocalUnitOfWork recordWrites(AppContext& context, const InstallmentPaymentRecord& record, std::shared_ptr<bool> taken);

// A plan back under a new id keeps its payment records: each of the old id's rows edited to name
// the new one, with its queued change, for the restore's own transaction. Reads the file now;
// throws when it cannot be read.
LocalUnitOfWork paymentsMovedWrites(AppContext& context, SqliteConnection& db, const QString& business, const QString& fromPlanId,
                                    const QString& toPlanId);

// "cash" books a cash-book copy; "bank", "jazzcash" (online) and "cheque" do not; anything else is
// booked as "other".
LedgerPaymentMethod ledgerMethodOf(const QString& method);

// The plan's row as the local table holds it: the record's own form, plain notes.
QVariantMap planRow(const InstallmentModel& plan);
// The item a ledger text names: the plan's item, or "Plan" when it has none.
QString itemWords(const InstallmentModel& plan);

// After the write is stored: the device's copy and the mirror documents, in the background.
// `plans`: the list as it now is; `deleted`: the plan that left it.
void followInBackground(AppContext& context, QString business, QList<InstallmentModel> plans, std::optional<InstallmentModel> plan,
                        std::optional<InstallmentPaymentRecord> payment, std::optional<QString> deleted = std::nullopt);

} // namespace installment_write_steps
} // namespace tv
