#pragma once
// Bill files of cash entries that could not be uploaded when they were picked: kept whole in the
// entry on this PC (a data address) and uploaded once the backend answers, before the entry is
// sent. The entry's change waits in the queue until then, so no counter ever gets the entry
// without its file, and a pull cannot take the file from this one.
#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

namespace tv {

class AppContext;
class SqliteConnection;

class CashAttachmentUploads {
public:
    explicit CashAttachmentUploads(AppContext& context) : m_context(context) {}

    // Whether the entry's row still holds its file rather than its address. Throws SqliteError.
    static bool keptHere(SqliteConnection& c, const QString& entryId);

    // The entry's file goes up soon, once at a time, after the current turn of the event loop;
    // after a failed upload not again for a minute (the entry waits meanwhile).
    void request(const QString& entryId);
    static constexpr int kRetryAfterSeconds = 60;
    // Uploads the entry's kept file and stores its address in the entry and its party's ledger
    // twin, carried into their waiting changes; false while the upload or the write fails (the
    // entry keeps waiting, its file kept).
    QCoro::Task<bool> upload(QString entryId);

private:
    AppContext& m_context;
    QSet<QString> m_requested;
    QHash<QString, QDateTime> m_failedAt;
};

} // namespace tv
