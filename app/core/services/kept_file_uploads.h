#pragma once
// Bill files of entries that could not be uploaded when they were picked: kept whole in the
// entry on this PC (a data address) and uploaded once the backend answers, before the entry is
// sent. The entry's change waits in the queue until then (its table's waitsToPush, made by
// waitsForKeptFile), so no counter ever gets the entry without its file, and a pull cannot take
// the file from this one. One object per table of entries (cash, expense), each a service of the
// context.
#include "core/app_context.h"
#include "core/offline/local_unit_of_work.h"
#include "core/utils/context_alive.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QThread>

#include <functional>

namespace tv {

class SqliteConnection;

class KeptFileUploads : public QObject {
    Q_OBJECT
public:
    // Which entries: their table, the table of each one's twin that holds the same file under the
    // same id (the cash entry's party ledger entry; none for others), the log line's lead, and
    // the preference that keeps whether a refusal was told (a restart does not tell it again).
    struct Entries {
        QString table;
        QString twinTable;
        QString noticeLead;
        QString refusalToldKey;
        // What the feature writes beside the address, in the same transaction (a copy of the
        // entry elsewhere that left the file out until now); none: nothing. GUI thread; may throw.
        std::function<LocalUnitOfWork(AppContext&, const QString& entryId)> alongsideAddress{};
    };

    KeptFileUploads(AppContext& context, Entries entries);

    // Whether the entry's row of the table still holds its file rather than its address. Safe on
    // any connection and thread. Throws SqliteError.
    static bool keptIn(SqliteConnection& c, const QString& table, const QString& entryId);

    // The entry's file goes up soon, after the current turn of the event loop, one file at a time
    // in the order asked. After a failed upload not again for a minute; after a refusal that a
    // retry will not pass (too large, over the quota, a right the device lacks) the user is told
    // once (fileRefused) and it is tried again every quarter hour. The entry waits meanwhile, its file kept.
    // GUI thread only.
    void request(const QString& entryId);
    static constexpr int kRetryAfterSeconds = 60;
    static constexpr int kRetryAfterRefusalSeconds = 15 * 60;
    static inline const QString kRefusedText =
        QStringLiteral("A bill file could not be uploaded; its entry stays on this PC and will be tried again");

    // Whether a file is being uploaded or waits for its turn.
    bool uploading() const { return m_uploading; }

    enum class Outcome { uploaded, failed, refused };
    // Uploads the entry's kept file and stores its address in the entry (and its twin), carried
    // into their waiting changes; the entry keeps waiting, its file kept, while the upload or the
    // write fails. The row is read on the database worker and the file decoded and compressed on
    // a pool thread.
    QCoro::Task<Outcome> upload(QString entryId);

signals:
    // A file was refused in a way a retry will not pass; the window says kRefusedText. Once, until
    // a file goes up again.
    void fileRefused();

private:
    QCoro::Task<> uploadWaiting(ContextAlive alive);
    void settle(const QString& entryId, Outcome outcome);
    void setRefusalTold(bool told);

    AppContext& m_context;
    Entries m_entries;
    QList<QString> m_waiting;
    QSet<QString> m_requested; // waiting or uploading
    bool m_uploading = false;
    QHash<QString, QDateTime> m_notBefore;
    bool m_refusalTold = false;
};

// The waitsToPush hook of a table whose entries keep files with Uploads (a KeptFileUploads
// service): a change waits while its entry's file is kept, and the upload is asked for.
template <class Uploads>
std::function<bool(AppContext&, SqliteConnection&, const QString&)> waitsForKeptFile(QString table)
{
    return [table](AppContext& context, SqliteConnection& c, const QString& id) {
        if (!KeptFileUploads::keptIn(c, table, id))
            return false;
        // A claim asks on the database worker: the upload is asked for on the window's thread.
        if (QThread::currentThread() == context.thread()) {
            context.service<Uploads>().request(id);
        } else {
            QMetaObject::invokeMethod(
                &context, [&context, id] { context.service<Uploads>().request(id); }, Qt::QueuedConnection);
        }
        return true;
    };
}

} // namespace tv
