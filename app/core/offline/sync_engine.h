#pragma once
// Carries the offline-first writes to the backend and brings other devices' rows back: pushes
// the queue (one pass at a time, oldest first, each change claimed just before it is sent) and
// pulls the active business's tables into the local database, merging each on a worker thread.
#include "sent_log.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace tv {

class RealtimeChannel;
class SqliteConnection;

namespace detail {
class Settled;
}
namespace pull_points {
struct Asked;
struct Round;
}
class AppContext;
class BackendClient;
class BackendQuery;
class ConnectivityService;
class OfflineDatabase;
class SyncQueue;
struct BackendError;
struct SyncQueueItem;
enum class SyncOperation;

enum class SyncStatus { idle, syncing, success, error };

class SyncEngine : public QObject {
    Q_OBJECT
public:
    static SyncEngine& instance();
    explicit SyncEngine(AppContext& context);
    ~SyncEngine() override;

    // Reconnect hook, the first full sync 3 s later, the 15 s push check; returns at once.
    void initialize();
    QCoro::Task<> syncAll(bool forcePull = false);
    // One push pass; a call during a pass asks for one more and completes after it.
    QCoro::Task<> pushPendingChanges();
    QCoro::Task<> pullRemoteChanges(QString businessId, bool force);

    struct Outcome;
    // Sends the record's waiting change now, in turn with the passes, and answers what the
    // backend said: for callers that must know (a business created, a profile saved). Nothing
    // waiting is a success.
    QCoro::Task<Outcome> pushNow(QString table, QString recordId);

    // Whether a push can reach anything: a backend is configured, the connection is up and
    // somebody is signed in (what waits is never sent without a session).
    bool canPush();

    // The server ended this PC's session: nothing is sent or pulled until somebody signs in
    // again, and then everything that waited goes.
    bool sessionEnded() const;
    static inline const QString kSessionEndedText =
        QStringLiteral("This PC was signed out by the server. Sign in again to keep syncing.");

    // What the backend took from this file, in order: a pull marks it as it asks (SentLog).
    std::shared_ptr<const SentLog> sentLog() const { return m_sentLog; }

    // The business whose row changes this engine follows live ("rows_sync_<id>"): another
    // counter's change arrives as a pull of just those rows.
    void watchBusiness(const QString& businessId);
    QString watchedBusiness() const { return m_watchedBusiness; }
    static QString rowsChannelName(const QString& businessId);
    static constexpr std::chrono::milliseconds kRowChangeDelay{400};

    // Local changes not yet on the backend, for screens to show.
    int unsyncedCount() const;
    SyncStatus status() const { return m_status; }

    static void ensureAlive(const QPointer<SyncEngine>& self)
    {
        if (!self)
            throw Gone{};
    }

    static constexpr int kRetryCap = 10;
    static constexpr int kSlowRetryMinutes = 10;
    static constexpr int kBatchSize = 1000;

    // How a failed request is taken: the backend (or its database) could not be reached, so the
    // change simply waits; or the backend answered no, so the attempt counts.
    struct Outcome {
        bool ok = false;
        bool unreachable = false;
        QString error;
        int httpStatus = 0; // the backend's status when it answered no
        // The backend answered that this session may never write the record (HTTP 403; a paused
        // counter's 403 only means "not now").
        bool forbidden() const { return !ok && !unreachable && httpStatus == 403; }
        // The backend deleted the record (another counter did) and will not take it back.
        bool deletedOnServer() const { return !ok && !unreachable && httpStatus == 410; }
        static Outcome success() { return {true, false, {}}; }
        static Outcome failure(const BackendError& e);
        static Outcome refused(const QString& why) { return {false, false, why}; }
    };

    // Thrown inside the engine's coroutines when the engine went away while they waited (its
    // context closed); not a std::exception, so no handler on the way mistakes it for a failure.
    struct Gone {};

signals:
    void statusChanged(tv::SyncStatus status);
    void unsyncedCountChanged(int count);
    // No push pass is running any more (callers who asked during one wait for it).
    void pushIdle();
    // The backend answered a run of this device's changes: the device is at work.
    void changesDelivered();
    // Rows of these tables of the business came from the backend and are stored: the stores
    // that show them reload.
    void rowsPulled(const QString& businessId, const QStringList& tables);
    // The session was ended by the server (see sessionEnded), or taken up again.
    void sessionEndedChanged(bool ended);
    // The server refused this change for good (this session may never write it): it left the
    // queue, and the next pull brings the server's row back. Said once per change.
    void changeRefused(const QString& table, const QString& recordId, const QString& reason);
    // A change of a record another counter had deleted was dropped, and so was the record here.
    void deletedElsewhere(const QString& table, const QString& recordId);

private:
    QCoro::Task<> syncAllSteps(bool forcePull);
    QCoro::Task<> pushInTurn();
    QCoro::Task<Outcome> pushRecord(QString table, QString recordId);
    QCoro::Task<> pullAll(QString businessId, bool force);
    QCoro::Task<> pushPass();
    QCoro::Task<> pushRuns();
    // Settles the changes of runs the backend took (see m_answered).
    void settleAnswered();
    // Passes while more are asked for; then announces that pushing is idle.
    QCoro::Task<> drain();
    // Waits until the running push pass and the ones asked for after it are done.
    QCoro::Task<> untilIdle();
    QCoro::Task<Outcome> execute(SyncQueueItem item);
    QCoro::Task<Outcome> send(SyncQueueItem item);
    // How rows are written: as new ones, over those of their ids there (an upsert table, or a row
    // sent whole in an update's place), or only where their ids are not there yet.
    enum class RowWrite { insert, upsert, insertMissing };
    QCoro::Task<Outcome> writeWithSchemaFallback(QString table, QJsonArray rows, RowWrite how);
    // How an insert is written: a row sent before, whose answer never came, only where the backend
    // lacks it, so that its first columns never go over edits made since on other counters.
    static RowWrite firstWrite(const SyncQueueItem& item, bool upsertTable);
    // Whether the change's parent row (TableSpec::parentTable) still has a change waiting here.
    bool parentWaits(const SyncQueueItem& item);
    // One request of rows; its refusal, none when the backend took them.
    using RowsRequest = std::function<QCoro::Task<std::optional<BackendError>>(QJsonArray rows)>;
    // Sends the rows, and again without each column the backend says it lacks (an older backend).
    QCoro::Task<Outcome> sendWithoutMissingColumns(QString table, QJsonArray rows, RowsRequest send);
    QCoro::Task<Outcome> updateRow(QString table, QString id, QJsonObject values);
    // A run: changes of one kind to distinct records of one table, in queue order, sent in as
    // few requests as the backend takes; false when the backend stopped answering, and the pass
    // then ends with the rest still waiting.
    struct PreparedRun;
    class RunCutter;
    QCoro::Task<bool> pushRun(PreparedRun run);
    // The next run cut, claimed and put in the backend's shape on the database worker; none when
    // nothing of the pass is left to send before the records in flight are answered.
    QCoro::Task<std::optional<PreparedRun>> nextRun(RunCutter& runs, QSet<QString> inFlight);
    // The run's changes claimed and put in the backend's shape; none when nothing of it is left.
    // Alongside a run in flight the work is done on the database worker.
    QCoro::Task<std::optional<PreparedRun>> prepareRun(QList<SyncQueueItem> run, bool alongside, RunCutter& runs);
    struct RunWork;
    // The claimed changes put in parts of one shape each; answers those with nothing to send.
    static QList<SyncQueueItem> shapeRun(PreparedRun& prepared);
    // A prepared run that will not be sent now waits for the next pass, uncounted.
    void releaseRun(const PreparedRun& run);
    // The same after a failure on the way, which it never adds to.
    void releaseAfterFailure(const PreparedRun& run);
    static int runLimit(SyncOperation operation);
    // How often a write is sent again without a column the backend does not have yet.
    static constexpr int kSchemaAttempts = 30;
    struct RunPart;
    // Sends a part of a claimed run together; a part the backend refuses is halved until the
    // change at fault stands alone, and that one alone is settled as refused. False: unreachable.
    QCoro::Task<bool> pushPart(RunPart part, QSet<qint64>* settled);
    QCoro::Task<bool> pushAlone(SyncQueueItem item, QSet<qint64>* settled);
    // One request for the whole part; `missing` gets the updates the backend had no row for.
    QCoro::Task<Outcome> sendTogether(const RunPart& part, QSet<QString>* missing);
    QCoro::Task<Outcome> updateTogether(QString table, QJsonArray rows, QSet<QString>* updated);
    bool updatesTogether(const QString& table) const;
    std::optional<SyncQueueItem> claim(qint64 id);
    // A run's changes that still wait claimed on the connection: those with a payload (or
    // deletes), and those without one, which are failed.
    struct Claimed {
        QList<SyncQueueItem> fresh;
        QList<SyncQueueItem> withoutPayload;
        // Left waiting: the table holds them back (waitsToPush).
        QList<SyncQueueItem> held;
    };
    static Claimed claimOn(AppContext& context, SqliteConnection& c, const QList<SyncQueueItem>& run);
    void finishRun(const QList<SyncQueueItem>& done);
    // The queue and the local rows of changes the backend took, on the connection given.
    // `sent` hears of the records the backend took (none for a run that sent nothing).
    static void finishRunOn(SqliteConnection& c, const QList<SyncQueueItem>& done, SentLog* sent = nullptr);
    // What a settled run leaves for the GUI thread: its retry times forgotten, a line logged.
    void afterFinishing(const QList<SyncQueueItem>& done);
    void finish(const SyncQueueItem& item);
    void fail(const SyncQueueItem& item, const QString& error);
    // The answer settles a claimed change that was not sent: it waits, is tried again later,
    // or (refused for good) leaves the queue with a note.
    void settleFailure(const SyncQueueItem& item, const Outcome& out);
    void dropRefused(const SyncQueueItem& item, const QString& error);
    // The record was deleted on the server: its waiting changes and its local row go, and the
    // stores that show it reload.
    void dropDeleted(const SyncQueueItem& item);
    bool dueForRetry(const SyncQueueItem& item) const;
    // The table keeps the change back for now (TableSpec::waitsToPush).
    bool waitsToPush(const SyncQueueItem& item);
    static bool waitsToPushOn(AppContext& context, SqliteConnection& c, const SyncQueueItem& item);
    void setStatus(SyncStatus s);
    void publishCount();
    // One table of a pull round (its point empty: the backend keeps none).
    QCoro::Task<bool> pullTable(QString businessId, QString table, pull_points::Round round);
    // How long a pull waits for the backend's point, or for a table's changed rows.
    static constexpr std::chrono::seconds kChangeAskLimit{15};
    // The rows named by live change notices, fetched by id and merged.
    QCoro::Task<> pullChangedRows();
    QCoro::Task<bool> pullRowsById(QString businessId, QString table, QStringList ids);
    // Asks the query (asked: what it names) and merges its answer; true when rows were stored or
    // removed.
    QCoro::Task<bool> fetchAndStore(QString businessId, QString table, BackendQuery query, pull_points::Asked asked);
    // Asks which of the table's rows of the business the backend has for this device, and sweeps
    // the synced ones it lacks (the check kept under this reach); true when rows went.
    QCoro::Task<bool> sweepUnreadable(QString businessId, QString table, QString reach);
    // Merges an answer asked at askedAt, when these records had changes waiting or on their way.
    QCoro::Task<bool> storeAnswer(QString businessId, QString table, QJsonArray rows, pull_points::Asked asked, QSet<QString> changing,
                                  QString askedAt);
    void onSessionStarted();
    void onRowChange(const QJsonObject& change);
    // A change this PC sent comes back as a row notice of its own: that one notice needs no pull
    // (and no reload of the stores), a later one of the same row does.
    void expectEcho(const SyncQueueItem& item);
    void expectEchoes(const QList<SyncQueueItem>& items);
    void forgetEcho(const SyncQueueItem& item);
    bool takeEcho(const QString& table, const QString& id);

    SqliteConnection& db();
    OfflineDatabase& database();
    SyncQueue& queue();
    BackendClient& backend();
    ConnectivityService& connectivity();

    AppContext& m_context;
    QTimer* m_timer = nullptr;
    bool m_isSyncing = false;
    bool m_pushing = false;
    bool m_pushAgain = false;
    // Settled once when pushing next goes idle. A fresh one per idle spell: a waiter on the
    // pushIdle signal itself could be resumed twice by two spells that end before the event
    // loop runs, the second time after its frame is gone.
    std::shared_ptr<detail::Settled> m_idle;
    SyncStatus m_status = SyncStatus::idle;
    QHash<QString, QDateTime> m_lastPullAt;
    // A sync asked for while one ran (a new session during the old one's pass) runs after it.
    bool m_syncAgain = false;
    QString m_watchedBusiness;
    QPointer<RealtimeChannel> m_rowsChannel;
    QTimer* m_rowChanges = nullptr;
    QHash<QString, QSet<QString>> m_changedRows;
    struct Echo {
        int count = 0;
        QDateTime sentAt;
    };
    QHash<QString, Echo> m_echoes;
    static constexpr std::chrono::seconds kEchoWindow{30};
    bool m_pullingChanges = false;
    QHash<qint64, QDateTime> m_lastAttempt;
    // Changes of a pass that the backend took, settled once the next run's request has left (or
    // the pass ends). Until then they stay marked as being sent, as while they were in flight.
    QList<QList<SyncQueueItem>> m_answered;
    // Where the backend cannot take several edits in one request (an older server, a table it
    // does not batch), edits go one request each.
    bool m_updatesTogether = true;
    QSet<QString> m_updatedAlone;
    // Changes refused for good, by "table/id", with the server's answer: a caller that asks
    // for the record's push after a pass dropped it still hears the refusal, not a success.
    QHash<QString, Outcome> m_refused;
    std::shared_ptr<SentLog> m_sentLog = std::make_shared<SentLog>();
};

} // namespace tv
