#pragma once
// Bills the sync engine has just merged from the backend whose lines this PC has not fetched yet,
// kept per application context until the invoice store takes them (it then fetches only those
// bills' lines). One listener for the process: the bills come through the table description,
// which serves every application context; bills told while no store listens wait for it.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace tv {

class AppContext;
class SqliteConnection;

namespace pulled_invoices {

using Listener = std::function<void(AppContext& context, const QString& businessId, const QStringList& billIds)>;
// Replaces the listener; an empty one stops the telling (the bills still wait).
void listen(Listener listener);
// On the GUI thread, once the bills are stored: they wait for their lines, and the listener hears.
void tell(AppContext& context, const QString& businessId, const QStringList& billIds);
// The waiting bills of the context by business, forgotten here; give back what was not fetched.
QHash<QString, QStringList> take(AppContext& context);
void giveBack(AppContext& context, const QString& businessId, const QStringList& billIds);

// Bills just pulled whose lines the file holds from before, marked in the file by the merge that
// stored them (inside its transaction), so a quit before their lines are fetched again loses none;
// a bill with no line in the file needs no mark. The merge of their lines unmarks them
// (linesStored, the bills as a JSON array of ids).
void markAwaiting(SqliteConnection& c, const QString& businessId, const QStringList& billIds);
void linesStored(SqliteConnection& c, const QString& billIdsJson);
// The business's bills whose lines are to be fetched: the marked ones, then those with no line in
// the file; at most `limit`.
QStringList awaiting(SqliteConnection& c, const QString& businessId, int limit);

} // namespace pulled_invoices
} // namespace tv
