#pragma once
// The backend's lines of bills the sync engine pulled, stored in the local `invoice_items` table so
// that a bill shows its lines offline too: a request per hundred bills, never the whole book's,
// each stored in one transaction on the database worker. A line with a local change waiting keeps
// its local state; a line the backend no longer has for a bill it answered leaves, unless it waits
// to be sent; the lines of a bill the backend does not have at all (a sale not yet sent) stay.
#include "core/offline/remote_merge.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tv {

class AppContext;
class SqliteConnection;

namespace invoice_remote_lines {

// The lines of these bills only (bills the backend has), a request per kBillsPerRequest bills,
// each answer stored before the next is asked for. Stops at the first failure (its reason); none
// when all were stored.
constexpr qsizetype kBillsPerRequest = 100;
QCoro::Task<std::optional<QString>> pullOf(AppContext& context, QString businessId, QStringList billIds);
// The ids of the lines waiting to be sent (a JSON array): taken before the backend is asked, so a
// line whose push lands while the answer is on its way is not let go for missing from it.
QString waitingLines(SqliteConnection& c);
// One answer of the backend (bills with their lines embedded under "invoice_items") stored on the
// connection given, in one transaction; throws SqliteError (nothing stored then). waitingWhenAsked:
// waitingLines() as they were when the backend was asked.
MergeOutcome store(SqliteConnection& c, const QJsonArray& billsWithLines, const QString& waitingWhenAsked = QStringLiteral("[]"));

} // namespace invoice_remote_lines
} // namespace tv
