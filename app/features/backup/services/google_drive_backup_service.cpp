/*
 * Builds backup documents of the active business, restores them, and gives unowned rows to that
 * business. Database work follows one pattern: open the database, run a job on the worker, then
 * check that the context is still alive before using it again. Export asks for a path, takes its
 * document from generateBackupPayload() and writes it on a pool thread. Import reads the chosen
 * file, has it inspected and confirmed, then hands the bytes to restoreFromBackupBytes(), where
 * restoreFromBackupPayload() ends as well.
 */
#include "google_drive_backup_service.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/offline/sync_queue.h"
#include "core/platform/file_selector_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "features/backup/data/backup_restorer.h"
#include "features/backup/data/backup_writer.h"
#include "features/backup/data/unowned_rows.h"
#include "features/backup/models/backup_error.h"
#include "features/backup/models/backup_format.h"
#include "features/backup/services/backup_books.h"
#include "drive_sign_in_store.h"
#include "progress_relay.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QSaveFile>

#include <memory>

namespace tv {

namespace {
const QString kSnapshotStage = QStringLiteral("Generating local database snapshot...");
const QString kRestoreStage = QStringLiteral("Restoring backup...");
const QString kNotKept = QStringLiteral("The data file could not be opened, so a backup restored now would not be kept: nothing was restored.");
} // namespace

// Outside the anonymous namespace: g++ warns about coroutine frames holding internal types.
namespace backup_file_detail {

struct FileRead {
    // Tells only whether the file could be opened: an empty file gives true with no bytes, and
    // judging the content is left to the parser.
    bool ok = false;
    QByteArray bytes;
};

// The document lands whole or not at all: it is written beside its final name and renamed, and
// only its owner may read it, for it holds every record of the business.
std::function<bool()> writer(const QString& path, const QByteArray& json)
{
    // Path and content are captured by value, because the function runs on another thread after
    // writer() has returned.
    return [path, json] {
        QSaveFile file(path);
        // The chain stops at the first failure. Permissions are narrowed before the first byte is
        // written, and a short write never reaches commit(), so QSaveFile drops its temporary file
        // and a file already at the path stays as it was.
        return file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            && file.write(json) == json.size() && file.commit();
    };
}

std::function<FileRead()> reader(const QString& path)
{
    return [path] {
        QFile file(path);
        FileRead r;
        r.ok = file.open(QIODevice::ReadOnly);
        if (r.ok)
            r.bytes = file.readAll();
        return r;
    };
}

} // namespace backup_file_detail

GoogleDriveBackupService& GoogleDriveBackupService::instance()
{
    return AppContext::current().service<GoogleDriveBackupService>();
}

GoogleDriveBackupService::GoogleDriveBackupService(AppContext& context)
    : m_context(context), m_settings(GoogleDriveSettings::load(context.home())), m_http(new GoogleHttp(this))
{
}

GoogleDriveBackupService::~GoogleDriveBackupService() = default;

QCoro::Task<BackupSnapshot> GoogleDriveBackupService::generateBackupPayload(BackupProgressFn onProgress)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
    alive.check();
    OfflineDatabase& database = m_context.service<OfflineDatabase>();
    // Awaited before the job is queued, so the worker is given a database whose opening has
    // finished.
    co_await database.database();
    alive.check();

    const ProgressRelay relay(onProgress, kSnapshotStage);
    // Announces the stage before the books and tables are read, so the user sees it during the
    // wait.
    relay.report();
    // The books kept outside the tables are read here, where their stores live.
    QHash<QString, QJsonArray> books;
    // The loop walks its own copy of the list, so a book registered during one of the awaits does
    // not disturb it.
    for (const BackupBook& book : backup_books::all()) {
        QCoro::Task<QJsonArray> reading = book.read(businessId);
        books.insert(book.name, co_await std::move(reading));
        alive.check();
    }
    // Shared between this coroutine and the job: the result has a valid place to land even if the
    // coroutine is gone before the worker finishes. The job itself can return only an int.
    auto snapshot = std::make_shared<BackupSnapshot>();
    std::function<int(SqliteConnection&)> job = [snapshot, businessId, books = std::move(books), progress = relay.fromWorker()](SqliteConnection& c) {
        *snapshot = BackupWriter::write(c, businessId, [] { return Clock::instance().now(); }, progress, books);
        return snapshot->totalRecords;
    };
    co_await DatabaseWorker::run(database, std::move(job));
    alive.check();
    // The same total is given twice so that the last report reads as complete: 1200 records end as
    // 1200 of 1200.
    relay.report(snapshot->totalRecords, snapshot->totalRecords);
    // Moving out is fine here: the job has finished, and nothing reads the shared snapshot
    // afterwards.
    co_return std::move(*snapshot);
}

QCoro::Task<RestoreOutcome> GoogleDriveBackupService::restoreFromBackupBytes(QByteArray json, BackupProgressFn onProgress)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    // An empty id is not refused here, unlike in adoptUnownedRows(): a book restored with no
    // business given lets each record keep its own.
    const QString active = co_await m_context.service<BusinessService>().getActiveBusinessId();
    alive.check();
    OfflineDatabase& database = m_context.service<OfflineDatabase>();
    co_await database.database();
    alive.check();
    // Rows put into a database that takes no writes would vanish: the restore is refused whole.
    if (!database.isPersistent())
        throw BackupError(QList<BackupPhrase>{{kNotKept}});

    const ProgressRelay relay(onProgress, kRestoreStage);
    relay.report();
    // One time stamp is taken for the whole restore. The registered names go along because the
    // records of those books come back in bookRecords, keyed by the same names.
    const BackupRestorer::Target target{active, utcNowText(), backup_books::names()};
    auto outcome = std::make_shared<RestoreOutcome>();
    auto bookRecords = std::make_shared<QHash<QString, QJsonArray>>();
    // The text is decoded where it is stored: a document of many megabytes never holds up the GUI.
    std::function<int(SqliteConnection&)> job = [outcome, bookRecords, target, json = std::move(json),
                                                 progress = relay.fromWorker()](SqliteConnection& c) {
        *outcome = BackupRestorer::restore(c, BackupRestorer::parse(json), target, progress, bookRecords.get());
        return outcome->written();
    };
    co_await DatabaseWorker::run(database, std::move(job));
    alive.check();
    // The tables' rows are in: the books kept outside them take theirs.
    for (const BackupBook& book : backup_books::all()) {
        // A book that the document lacks, or holds with no records, is passed over and its store
        // is not called.
        const auto records = bookRecords->constFind(book.name);
        if (records == bookRecords->cend() || records->isEmpty())
            continue;
        QCoro::Task<BackupBookRestore> restoring = book.restore(active, *records);
        const BackupBookRestore taken = co_await std::move(restoring);
        alive.check();
        // The books' counts join those of the tables before the outcome is reported and returned:
        // 40 rows added and 5 slips stored give 45 added.
        outcome->added += taken.stored;
        outcome->keptLocal += taken.keptLocal;
        outcome->skipped += taken.skipped;
    }
    relay.report(outcome->written(), outcome->written());

    // The restored rows wait in the queue; send them now when the backend can be reached.
    auto& engine = m_context.service<SyncEngine>();
    // Detached, so the caller gets the outcome without waiting for the upload, and a failed push
    // does not turn a finished restore into a failed one. With nothing written there is no push.
    if (outcome->written() > 0 && engine.canPush())
        startDetached(engine.pushPendingChanges());
    co_return *outcome;
}

QCoro::Task<int> GoogleDriveBackupService::adoptUnownedRows(RowIds rows)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    const QString active = co_await m_context.service<BusinessService>().getActiveBusinessId();
    alive.check();
    // Without an active business there is no owner to give the rows to, and an empty list needs no
    // job; both return 0 before the database is opened.
    if (active.isEmpty() || rows.isEmpty())
        co_return 0;
    OfflineDatabase& database = m_context.service<OfflineDatabase>();
    co_await database.database();
    alive.check();
    // The stamp is taken once, before the job is queued, so every row of this call is adopted with
    // the same time.
    std::function<int(SqliteConnection&)> job = [rows = std::move(rows), active, stamp = utcNowText()](SqliteConnection& c) {
        return UnownedRows::adopt(c, rows, active, stamp);
    };
    // The number of adopted rows is the job's own int result, so no shared holder is needed as in
    // the restore.
    const int adopted = co_await DatabaseWorker::run(database, std::move(job));
    alive.check();
    auto& engine = m_context.service<SyncEngine>();
    if (adopted > 0 && engine.canPush())
        startDetached(engine.pushPendingChanges());
    co_return adopted;
}

QCoro::Task<RestoreOutcome> GoogleDriveBackupService::restoreFromBackupPayload(QJsonObject document, BackupProgressFn onProgress)
{
    // One path for every source: the worker decodes and checks the text as it would a file's.
    co_return co_await restoreFromBackupBytes(QJsonDocument(document).toJson(QJsonDocument::Compact), std::move(onProgress));
}

QCoro::Task<std::optional<QString>> GoogleDriveBackupService::exportLocalBackupFile(BackupProgressFn onProgress)
{
    // Ends in one of three ways: the path when the file was written, no value when the user
    // cancelled the dialog, and a BackupError when there is no file picker or the write failed.
    const ContextAlive alive = ContextAlive::of(m_context);
    auto* picker = PluginRegistry::instance().get<FileSelectorPlugin>(QLatin1String(plugin_names::fileSelector));
    if (!picker)
        throw BackupError(QStringLiteral("Could not write the backup file."));
    const QString suggested = backup_format::fileName(Clock::instance().now().toLocalTime());
    const QStringList filters{QStringLiteral("JSON files (*.json)")};
    const QString path = co_await picker->saveFile(QStringLiteral("Save backup"), suggested, filters);
    alive.check();
    if (path.isEmpty())
        co_return std::nullopt;
    // Generated only once a path is chosen, so cancelling the dialog costs no pass over the
    // database.
    const BackupSnapshot snapshot = co_await generateBackupPayload(onProgress);
    alive.check();
    // The disk write goes to the thread pool, so a slow drive does not hold up the GUI.
    const bool written = co_await runInBackground(QThreadPool::globalInstance(), backup_file_detail::writer(path, snapshot.json));
    alive.check();
    if (!written)
        throw BackupError(QStringLiteral("Could not write the backup file."));
    // Sharing is an extra: the file is already in place, so a missing plugin is passed over and a
    // failed share is noted while the path is still returned.
    if (auto* share = PluginRegistry::instance().get<SharePlugin>(QLatin1String(plugin_names::share))) {
        const QStringList files{path};
        const PlatformStatus shared = co_await share->shareFiles(files, QStringLiteral("Talvoro Backup"), QStringLiteral("Talvoro Backup File"));
        if (!shared.ok())
            notice(QStringLiteral("Backup file share note: "), shared.error);
    }
    co_return path;
}

QCoro::Task<BackupSummary> GoogleDriveBackupService::inspectBackupBytes(QByteArray json)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    OfflineDatabase& database = m_context.service<OfflineDatabase>();
    // Inspection also runs on the worker with a connection, so the database must be open. Whether
    // it keeps writes is not asked here; restoreFromBackupBytes() decides that.
    co_await database.database();
    alive.check();
    auto summary = std::make_shared<BackupSummary>();
    std::function<int(SqliteConnection&)> job = [summary, json = std::move(json)](SqliteConnection& c) {
        *summary = BackupRestorer::inspect(c, BackupRestorer::parse(json));
        return summary->records;
    };
    co_await DatabaseWorker::run(database, std::move(job));
    alive.check();
    co_return *summary;
}

QCoro::Task<std::optional<RestoreOutcome>> GoogleDriveBackupService::importLocalBackupFile(BackupProgressFn onProgress, BackupImportConfirm confirm)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    auto* picker = PluginRegistry::instance().get<FileSelectorPlugin>(QLatin1String(plugin_names::fileSelector));
    if (!picker)
        throw BackupError(QStringLiteral("Could not read file data."));
    const QString title = QStringLiteral("Import backup");
    const QStringList filters{QStringLiteral("JSON files (*.json)")};
    const QString path = co_await picker->openFile(title, filters);
    alive.check();
    // No value stands for a cancelled dialog here and for a declined confirmation below, so
    // callers can tell both from a BackupError.
    if (path.isEmpty())
        co_return std::nullopt;
    const backup_file_detail::FileRead read = co_await runInBackground(QThreadPool::globalInstance(), backup_file_detail::reader(path));
    alive.check();
    if (!read.ok)
        throw BackupError(QStringLiteral("Could not read file data."));
    // With no confirm callback the restore starts at once, and the document is parsed for the
    // first time there.
    if (confirm) {
        // A damaged or foreign file is refused here, before the user is asked anything.
        BackupSummary summary = co_await inspectBackupBytes(read.bytes);
        alive.check();
        // Inspection sees only bytes, so the name is filled in here, without its folder:
        // "D:/saves/shop.json" becomes "shop.json".
        summary.fileName = QFileInfo(path).fileName();
        QCoro::Task<bool> asking = confirm(std::move(summary));
        const bool agreed = co_await std::move(asking);
        alive.check();
        if (!agreed)
            co_return std::nullopt;
    }
    // The text is parsed again rather than kept from the inspection, so the restore relies on
    // nothing but the bytes it is given.
    co_return co_await restoreFromBackupBytes(read.bytes, std::move(onProgress));
}

QCoro::Task<std::optional<QDateTime>> GoogleDriveBackupService::getLastBackupTime()
{
    // The store object holds only a reference to the context, so a temporary one is enough to read
    // the preference.
    co_return DriveSignInStore(m_context).lastBackupTime();
}

} // namespace tv

#include "moc_google_drive_backup_service.cpp"
