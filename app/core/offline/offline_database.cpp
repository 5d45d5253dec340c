#include "offline_database.h"

#include "core/app_context.h"
#include "core/data_folder.h"
#include "core/utils/context_alive.h"
#include "core/services/preferences.h"
#include "core/utils/clock.h"
#include "sync_queue.h"
#include "table_description.h"
#include "core/utils/notice_log.h"
#include "local_schema.h"
#include "sqlite_connection.h"

#include <sqlite3.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThreadPool>
#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace tv {

namespace {

// How long the check of the file's pages at open may hold up the start.
constexpr std::chrono::seconds kCheckLimit{3};
// Set while a run has the file open, and when the last run closed it cleanly.
const QString kOpenSince = QStringLiteral("offline/open_since");
const QString kLastCleanClose = QStringLiteral("offline/last_clean_close");
// The file as the last clean close left it, and when its pages were last found sound.
const QString kFileAtClose = QStringLiteral("offline/file_at_clean_close");
const QString kLastFileCheck = QStringLiteral("offline/last_file_check");
// A file left as it was closed is checked again after this long all the same: a disk can go bad
// under a file nobody wrote.
constexpr qint64 kCheckEveryDays = 7;

void noteFileSound(Preferences& preferences)
{
    preferences.setValue(kLastFileCheck, Clock::instance().now().toUTC().toString(Qt::ISODateWithMs));
}

// What changes whenever anything writes the file: its size and the time it was last written, and
// the same of its write-ahead log while it holds anything. A writer that never checkpointed left
// its pages only in the log, and the file itself untouched; the stamp of a file without a log
// reads as it always did, so an update of the application finds its last close's stamp.
QString fileStamp(const QString& path)
{
    const auto stamp = [](const QFileInfo& file) { return QStringLiteral("%1:%2").arg(file.size()).arg(file.lastModified().toMSecsSinceEpoch()); };
    const QFileInfo log(path + QStringLiteral("-wal"));
    if (log.isFile() && log.size() > 0)
        return stamp(QFileInfo(path)) + QStringLiteral(" log ") + stamp(log);
    return stamp(QFileInfo(path));
}

// What the user is told while the file is not in use, by why.
const QString kDamagedWarning = QStringLiteral(
    "Changes are not being saved: the data file is damaged and could not be opened, so nothing you enter now can be saved. "
    "Start fresh, or restore a backup into a new file; the damaged file is kept as it is.");
const QString kNewerWarning = QStringLiteral(
    "Changes are not being saved: the data file was written by a newer version of Talvoro and could not be opened, so nothing you enter "
    "now can be saved. Install that newer version to work with your data; the file is left as it was.");
const QString kUnopenedWarning = QStringLiteral(
    "Changes are not being saved: the data file could not be opened, so nothing you enter now can be saved. "
    "Close Talvoro, check that its data folder can be written to, then open it again.");

// A file of a later layout than this build reads.
struct NewerFileError : SqliteError {
    using SqliteError::SqliteError;
};

} // namespace


namespace {

using namespace local_schema;

void tryExec(SqliteConnection& c, const QByteArray& sql)
{
    try {
        c.exec(sql);
    } catch (const SqliteError&) {
        // The column or index is there already.
    }
}

void addColumn(SqliteConnection& c, const ColumnAddition& a)
{
    tryExec(c, QByteArray("ALTER TABLE ") + a.table + " ADD COLUMN " + a.definition);
}

// A file whose vouchers were kept before they travelled as rows: each voucher takes its totals from
// its lines, and every row of the book is queued as never sent, so the first pull neither sweeps
// them as deleted elsewhere nor leaves the other counters without them.
void queueVoucherBookOnce(SqliteConnection& c)
{
    c.exec("UPDATE vouchers SET total_debit = (SELECT round(coalesce(sum(debit), 0), 2) FROM voucher_entries e WHERE e.voucher_id = vouchers.id), "
           "total_credit = (SELECT round(coalesce(sum(credit), 0), 2) FROM voucher_entries e WHERE e.voucher_id = vouchers.id)");
    const QString now = utcNowText();
    for (const char* t : {"vouchers", "voucher_items", "voucher_entries", "voucher_audit_logs"}) {
        const QString table = QString::fromLatin1(t);
        for (QVariantMap row : c.query(QByteArray("SELECT * FROM ") + t + " ORDER BY rowid")) {
            row.remove(QStringLiteral("_sync_status"));
            row.remove(QStringLiteral("_local_updated_at"));
            for (auto it = row.begin(); it != row.end();)
                it = it->isNull() ? row.erase(it) : std::next(it);
            SyncQueue::enqueueOn(c, SyncOperation::insert, row.value(QStringLiteral("id")).toString(), table, row, now);
        }
        c.exec(QByteArray("UPDATE ") + t + " SET _sync_status = 'pending_create'");
    }
}

void configure(SqliteConnection& c)
{
    c.query("PRAGMA journal_mode=WAL");
    // A committed sale must survive a power cut; shops lose power often.
    c.exec("PRAGMA synchronous=FULL");
    c.exec("PRAGMA foreign_keys=OFF");
}

void createV4Tables(SqliteConnection& c)
{
    for (const QString& t : v4Tables)
        c.exec(createTable(t));
    for (const QString& i : v4Indexes)
        tryExec(c, createIndex(i));
}

void ensureV4Schema(SqliteConnection& c)
{
    for (const auto& a : v4Columns)
        addColumn(c, a);
    try {
        createV4Tables(c);
    } catch (const SqliteError& e) {
        notice(QStringLiteral("Error creating v4 tables: "), QString::fromUtf8(e.what()));
    }
    try {
        for (const QString& t : laterTables)
            c.exec(createTable(t));
        for (const QString& i : laterIndexes)
            c.exec(createIndex(i));
    } catch (const SqliteError& e) {
        notice(QStringLiteral("Error creating tables: "), QString::fromUtf8(e.what()));
    }
    try {
        ensureProductLookups(c);
    } catch (const SqliteError& e) {
        notice(QStringLiteral("Error creating the product lookups: "), QString::fromUtf8(e.what()));
    }
    try {
        c.exec(billSearch());
    } catch (const SqliteError& e) {
        notice(QStringLiteral("Error creating the bill search: "), QString::fromUtf8(e.what()));
    }
    try {
        c.exec(entrySearch());
    } catch (const SqliteError& e) {
        notice(QStringLiteral("Error creating the entry search: "), QString::fromUtf8(e.what()));
    }
}

void create(SqliteConnection& c)
{
    debugLine(QStringLiteral("Creating offline database tables..."));
    for (const QString& t : creationTables)
        c.exec(createTable(t));
    for (const QString& i : creationIndexes)
        c.exec(createIndex(i));
    createV4Tables(c);
    for (const QString& t : laterTables)
        c.exec(createTable(t));
    for (const QString& i : laterIndexes)
        c.exec(createIndex(i));
    ensureProductLookups(c);
    c.exec(billSearch());
    c.exec(entrySearch());
    debugLine(QStringLiteral("Offline database tables created successfully."));
}

void upgrade(SqliteConnection& c, int from)
{
    if (from < 2) {
        tryExec(c, "ALTER TABLE products ADD COLUMN image_url TEXT");
        tryExec(c, "ALTER TABLE products ADD COLUMN expiry_date TEXT");
    }
    if (from < 3) {
        try {
            for (const char* t : {"expense_accounts", "expense_entries"})
                c.exec(createTable(QString::fromLatin1(t)));
            c.exec(createIndex("idx_expense_accounts_business"));
            c.exec(createIndex("idx_expense_entries_account"));
        } catch (const SqliteError& e) {
            notice(QStringLiteral("Error upgrading to v3: "), QString::fromUtf8(e.what()));
        }
    }
    if (from < 4)
        ensureV4Schema(c);
}

// Every open: create only what is missing, so a damaged or half-migrated file converges.
void repair(SqliteConnection& c)
{
    for (const auto& a : openStepColumns)
        addColumn(c, a);
    try {
        for (const char* t : {"expense_accounts", "expense_entries", "installments", "installment_payments"})
            c.exec(createTable(QString::fromLatin1(t)));
        for (const auto& a : installmentColumns)
            addColumn(c, a);
        for (const char* t : {"reminders", "loyalty_points", "staff_accounts", "staff_attendance"})
            c.exec(createTable(QString::fromLatin1(t)));
        c.exec(createIndex("idx_attendance_biz_date"));
        c.exec(createIndex("idx_attendance_staff"));
        c.exec(reducedInvoices());
        c.exec(reducedInvoiceItems());
        c.exec(createTable("bank_accounts"));
    } catch (const SqliteError&) {
    }
    try {
        for (const char* t : {"vouchers", "voucher_items", "voucher_entries", "voucher_audit_logs"})
            c.exec(createTable(QString::fromLatin1(t)));
        // The columns and the queued book land together: a failed queueing is tried again next open.
        {
            SqliteTransaction tx(c);
            const bool keptBeforeRows = !c.columns(QStringLiteral("vouchers")).contains(QStringLiteral("total_debit"));
            for (const auto& a : voucherColumns)
                addColumn(c, a);
            c.forgetLayout();
            if (keptBeforeRows)
                queueVoucherBookOnce(c);
            tx.commit();
        }
        for (const QString& i : voucherIndexes)
            c.exec(createIndex(i));
        c.exec(createTable("fbr_settings"));
        c.exec(createTable("fbr_audit_logs"));
        for (const char* i : {"idx_fbr_settings_biz", "idx_fbr_audit_biz", "idx_fbr_audit_date"})
            c.exec(createIndex(QString::fromLatin1(i)));
        for (const auto& a : invoiceTaxColumns)
            addColumn(c, a);
    } catch (const SqliteError&) {
    }
    try {
        c.exec(createIndex(voucherNumberIndex));
    } catch (const SqliteError& e) {
        notice(QStringLiteral("OfflineDatabase notice: "), QStringLiteral("voucher numbers repeat in this file; left without the unique index: ") + QString::fromUtf8(e.what()));
    }
    try {
        c.exec(createIndex(invoiceNumberIndex));
    } catch (const SqliteError& e) {
        notice(QStringLiteral("OfflineDatabase notice: "), QStringLiteral("bill number index not made: ") + QString::fromUtf8(e.what()));
    }
    ensureV4Schema(c);
    c.forgetLayout();
}

} // namespace

OfflineDatabase& OfflineDatabase::instance()
{
    return AppContext::current().service<OfflineDatabase>();
}

OfflineDatabase::OfflineDatabase(AppContext& context) : m_context(context) {}
OfflineDatabase::~OfflineDatabase()
{
    // A close that got this far is clean: the next open has nothing to settle.
    if (m_conn && m_persistent) {
        // Closed first: the close writes the file, and the stamp is of the file as closed.
        m_conn.reset();
        Preferences& preferences = m_context.preferences();
        preferences.setValue(kFileAtClose, fileStamp(filePath()));
        preferences.setValue(kLastCleanClose, utcNowText());
        preferences.remove(kOpenSince);
    }
}

bool OfflineDatabase::needsFileCheck() const
{
    // Damage comes from a run cut off while writing (a power cut), from a file changed while the
    // application was closed (copied in, restored, written by another program), or from the disk:
    // a file the last run closed cleanly and nothing has written since is checked once a week.
    const Preferences& preferences = m_context.preferences();
    if (preferences.contains(kOpenSince) || preferences.getString(kFileAtClose) != fileStamp(filePath()))
        return true;
    const QDateTime checked = QDateTime::fromString(preferences.getString(kLastFileCheck).value_or(QString()), Qt::ISODateWithMs);
    return !checked.isValid() || checked.daysTo(Clock::instance().now()) >= kCheckEveryDays;
}

void OfflineDatabase::settleAfterCrash(SqliteConnection& c)
{
    auto& preferences = m_context.preferences();
    if (preferences.contains(kOpenSince)) {
        const QString since = preferences.getString(kLastCleanClose).value_or(QString());
        int settled = 0;
        for (const TableSpec* spec : TableSpecs::settlingAfterCrash()) {
            try {
                settled += spec->settleAfterCrash(c, since);
            } catch (const std::exception& e) {
                notice(QStringLiteral("OfflineDatabase notice: "), QStringLiteral("settling %1 after an unclean close failed: %2").arg(spec->name, QString::fromUtf8(e.what())));
            }
        }
        if (settled > 0)
            notice(QStringLiteral("OfflineDatabase notice: "),
                   QStringLiteral("the last run ended without closing; %1 records it left half done were put right").arg(settled));
    }
    preferences.setValue(kOpenSince, utcNowText());
}

void OfflineDatabase::configureFactory()
{
    if (const int rc = sqlite3_initialize(); rc != SQLITE_OK)
        throw std::runtime_error(sqlite3_errstr(rc));
}

QString OfflineDatabase::filePath() const
{
    return m_context.home() + QLatin1Char('/') + data_folder::kDatabaseFile;
}

std::unique_ptr<SqliteConnection> OfflineDatabase::openFile(const QString& path)
{
    if (!path.startsWith(QLatin1Char(':')))
        data_folder::prepareDatabaseFile(path);
    auto c = std::make_unique<SqliteConnection>(path);
    configure(*c);
    const int version = c->userVersion();
    if (version > kVersion)
        // Never downgrade or rewrite a newer file: its data would be damaged for the newer build.
        throw NewerFileError(QStringLiteral("the data file was written by a newer version of Talvoro (layout %1, this version reads %2)")
                              .arg(version)
                              .arg(kVersion)
                              .toStdString());
    if (version != kVersion) {
        SqliteTransaction tx(*c, "BEGIN EXCLUSIVE");
        const int inside = c->userVersion();
        if (inside == 0)
            create(*c);
        else if (inside < kVersion)
            upgrade(*c, inside);
        c->setUserVersion(kVersion);
        tx.commit();
    }
    repair(*c);
    return c;
}

SqliteConnection& OfflineDatabase::connection()
{
    if (!m_conn)
        ++m_synchronousOpens;
    return open();
}

SqliteConnection& OfflineDatabase::open()
{
    if (m_conn)
        return *m_conn;
    try {
        // Checked before anything writes into it: a damaged file must stay as it is for recovery.
        const bool existed = QFileInfo(filePath()).isFile();
        if (existed && (m_fileCheck || needsFileCheck())) {
            // A check database() started is this open's: asked meanwhile (a store made on the
            // window's thread), this blocks for what is left of that check, never runs a second
            // one. It must block: nothing may be written into the file before its pages are sound.
            const FileCheck check = m_fileCheck ? std::exchange(m_fileCheck, std::nullopt)->result() : checkFile(filePath(), *m_fileChecksRun);
            if (!check.unchecked && !check.problem && check.finished)
                noteFileSound(m_context.preferences());
            if (check.unchecked)
                throw SqliteError(check.unchecked->toStdString());
            const bool finished = check.finished;
            const std::optional<QString> problem = check.problem;
            if (!finished)
                notice(QStringLiteral("OfflineDatabase notice: "), QStringLiteral("the file check did not finish in time; the file is used"));
            if (problem) {
                // What the check found goes to the log; the user is told what it means.
                m_unusable = Unusable::damaged;
                notice(QStringLiteral("OfflineDatabase integrity notice: "), *problem);
                throw SqliteError("the data file is damaged, so nothing more is written into it. "
                                  "Start fresh or restore a backup; the damaged file is kept.");
            }
        }
        m_conn = openFile(filePath());
        // A file made now has nothing in it to check.
        if (!existed)
            noteFileSound(m_context.preferences());
        settleAfterCrash(*m_conn);
        return *m_conn;
    } catch (const std::exception& e) {
        notice(QStringLiteral("OfflineDatabase _initDatabase error, trying fallback: "), QString::fromUtf8(e.what()));
        if (m_unusable == Unusable::none)
            m_unusable = dynamic_cast<const NewerFileError*>(&e) ? Unusable::newer : Unusable::unopened;
    }
    try {
        // The same full layout as a file, so every feature's reads work for the rest of the run;
        // it takes no writes, so each write fails on its caller's own path and is reported not saved.
        m_conn = openFile(QStringLiteral(":memory:"));
        m_conn->exec("PRAGMA query_only = ON");
    } catch (const std::exception& e) {
        notice(QStringLiteral("OfflineDatabase fallback failed: "), QString::fromUtf8(e.what()));
        throw;
    }
    m_persistent = false;
    notice(QStringLiteral("OfflineDatabase notice: "), warning());
    emit persistenceChanged(false);
    return *m_conn;
}

OfflineDatabase::FileCheck OfflineDatabase::checkFile(const QString& path, QAtomicInt& checks)
{
    checks.fetchAndAddRelaxed(1);
    FileCheck out;
    try {
        SqliteConnection probe(path);
        out.problem = probe.quickCheck(kCheckLimit, &out.finished);
    } catch (const std::exception& e) {
        // The open that follows says why the file cannot be used.
        out.unchecked = QString::fromUtf8(e.what());
    }
    return out;
}

QCoro::Task<SqliteConnection*> OfflineDatabase::database()
{
    if (!m_conn && !m_fileCheck && QFileInfo(filePath()).isFile() && needsFileCheck()) {
        // The check reads every page of the file, most of a second for a big shop's: it runs on a
        // pool thread, so the window's first frames are not held for it.
        const QString path = filePath();
        m_fileCheck = QtConcurrent::run(QThreadPool::globalInstance(), [path, checks = m_fileChecksRun] { return checkFile(path, *checks); });
    }
    if (!m_conn && m_fileCheck) {
        // Every caller that comes while it runs waits for the same check.
        const ContextAlive alive = ContextAlive::of(m_context);
        QFuture<FileCheck> checking = *m_fileCheck;
        co_await checking;
        alive.check();
    }
    co_return &open();
}

std::optional<QString> OfflineDatabase::startFresh()
{
    if (!isDamaged())
        return std::nullopt;
    const QString kept = m_context.home() + QStringLiteral("/talvoro_offline.damaged-") +
                         Clock::instance().now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".db");
    if (!QFile::rename(filePath(), kept)) {
        notice(QStringLiteral("OfflineDatabase notice: "), QStringLiteral("the damaged file could not be moved to ") + kept);
        return std::nullopt;
    }
    // Its journal goes with it, so the new file never replays the old one's pages.
    for (const char* side : {"-wal", "-shm"})
        if (QFile::exists(filePath() + QLatin1String(side)))
            QFile::rename(filePath() + QLatin1String(side), kept + QLatin1String(side));
    try {
        std::unique_ptr<SqliteConnection> fresh = openFile(filePath());
        m_conn = std::move(fresh);
    } catch (const std::exception& e) {
        notice(QStringLiteral("OfflineDatabase notice: "), QStringLiteral("a new file could not be started: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    m_unusable = Unusable::none;
    m_persistent = true;
    notice(QStringLiteral("OfflineDatabase notice: "), QStringLiteral("started a new data file; the damaged one is kept as ") + kept);
    emit persistenceChanged(true);
    return QFileInfo(kept).fileName();
}

QString OfflineDatabase::warning() const
{
    if (m_persistent)
        return {};
    switch (m_unusable) {
    case Unusable::damaged:
        return kDamagedWarning;
    case Unusable::newer:
        return kNewerWarning;
    case Unusable::none:
    case Unusable::unopened:
        break;
    }
    return kUnopenedWarning;
}

QCoro::Task<> OfflineDatabase::clearAllData()
{
    SqliteConnection& c = connection();
    // The bill search's triggers would take its index out row by row as the bills go (seconds on
    // a big book, on the window's thread): the bill and entry searches go whole first and are made
    // again, empty, once the books are cleared.
    for (const char* trigger : {"_bill_search_insert", "_bill_search_edit", "_bill_search_delete", "_bill_line_search_insert", "_bill_line_search_edit",
                                "_bill_line_search_delete"})
        tryExec(c, QByteArray("DROP TRIGGER IF EXISTS ") + trigger);
    for (const char* table : {"_bill_search", "_bill_line_search", "_bill_search_keys", "_bill_line_search_keys", "_bill_search_fill"})
        tryExec(c, QByteArray("DROP TABLE IF EXISTS ") + table);
    for (const char* table : entrySearchTables)
        tryExec(c, QByteArray("DROP TABLE IF EXISTS ") + table);
    for (const QString& t : clearedTables)
        if (c.hasTable(t))
            tryExec(c, "DELETE FROM " + t.toUtf8());
    try {
        c.exec(billSearch());
    } catch (const SqliteError& e) {
        notice(QStringLiteral("Error making the bill search again: "), QString::fromUtf8(e.what()));
    }
    try {
        c.exec(entrySearch());
    } catch (const SqliteError& e) {
        notice(QStringLiteral("Error making the entry search again: "), QString::fromUtf8(e.what()));
    }
    debugLine(QStringLiteral("Cleared all offline data."));
    co_return;
}

} // namespace tv

#include "moc_offline_database.cpp"
