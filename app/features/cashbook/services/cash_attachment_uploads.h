#pragma once
// Bill files of cash entries that could not be uploaded when they were picked: kept whole in the
// entry on this PC (a data address) and uploaded once the backend answers, before the entry is
// sent. The entry's change waits in the queue until then, so no counter ever gets the entry
// without its file, and a pull cannot take the file from this one.
#include "core/utils/context_alive.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>

namespace tv {

class AppContext;
class SqliteConnection;

class CashAttachmentUploads : public QObject {
    Q_OBJECT
public:
    // Whether a refusal was told is kept on this PC: a restart does not tell it again.
    explicit CashAttachmentUploads(AppContext& context);
    static inline const QString kRefusalToldKey = QStringLiteral("cash_bill_file_refusal_told");

    // Whether the entry's row still holds its file rather than its address. Safe on any
    // connection and thread. Throws SqliteError.
    static bool keptHere(SqliteConnection& c, const QString& entryId);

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
    // Uploads the entry's kept file and stores its address in the entry and its party's ledger
    // twin, carried into their waiting changes; the entry keeps waiting, its file kept, while the
    // upload or the write fails. The row is read on the database worker and the file decoded and
    // compressed on a pool thread.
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
    QList<QString> m_waiting;
    QSet<QString> m_requested; // waiting or uploading
    bool m_uploading = false;
    QHash<QString, QDateTime> m_notBefore;
    bool m_refusalTold = false;
};

} // namespace tv
