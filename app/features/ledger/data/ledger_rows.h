#pragma once
// What the ledger and the cash book share in reading their rows: entries deleted on this device in
// this run stay out of every list, whatever copy (local or backend) has not caught up yet.
#include "features/ledger/state/deleted_entry_ids.h"

#include <QtCore/QList>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>

namespace tv {
class SqliteConnection;
}

namespace tv::ledger_rows {

// Whether a row is one deleted on this device in this run: a copy of the ids as they are now, for
// a load that reads on the database worker.
std::function<bool(const QVariantMap& row)> deletedHere(DeletedEntryIds deleted);

// An edit's attachment: cleared, replaced by the given address, or (neither) left as it is.
void putAttachment(QVariantMap& change, bool clear, const std::optional<QString>& url);

// Said when a row a voucher posted (a bill's payment, a voucher's money) is deleted by hand: the
// voucher would go on booking money the cash book and the ledger no longer show.
inline const QString kPostedByVoucher = QStringLiteral("This entry belongs to a voucher: change its bill, or cancel the voucher, instead.");
// Whether the ledger or cash-book row of this id was posted by a voucher still booked; a typed
// entry's rows, or those of a cancelled voucher, were not.
bool isPostedByABookedVoucher(SqliteConnection& c, const QString& id);

} // namespace tv::ledger_rows
