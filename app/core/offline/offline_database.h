#pragma once
// The one local SQLite database of this installation: opened on first use, its pages checked
// (after a run that did not close it, when something else changed it, and weekly), created,
// upgraded to the current layout and repaired on every open. When the file cannot be used
// (or is damaged, when it is kept untouched for recovery) the application goes on with an
// in-memory database that takes no writes, and says so: a write there would vanish at the close,
// so every write is refused and reported as not saved rather than shown as if it were kept.
#include <QCoro/QCoroTask>
#include <QtCore/QAtomicInt>
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace tv {

class AppContext;
class SqliteConnection;

class OfflineDatabase : public QObject {
    Q_OBJECT
public:
    static OfflineDatabase& instance();
    explicit OfflineDatabase(AppContext& context);
    ~OfflineDatabase() override;

    // Makes SQLite ready for use by this process; throws when the library cannot start.
    static void configureFactory();

    // The open database (opening it on first use). Throws only when not even the in-memory
    // fallback can be opened.
    QCoro::Task<SqliteConnection*> database();
    // The open database now: before database() opened it, this opens it on the caller's thread
    // and waits there for the check of the file's pages.
    SqliteConnection& connection();

    QString filePath() const;
    // false while working on the in-memory fallback.
    bool isPersistent() const { return m_persistent; }
    // While not persistent, what the user is told (the file could not be opened, nothing entered
    // now is kept, what to do), one text of the translation tables; else empty.
    QString warning() const;
    // The file failed its check at open: nothing has been written into it since.
    bool isDamaged() const { return m_unusable == Unusable::damaged; }
    // A new file in place of the damaged one, which is kept beside it under a name of its own
    // (answered); what was typed since the start lived only in memory. None when the file was not
    // damaged or could not be moved.
    std::optional<QString> startFresh();

    // Empties the business tables (custom categories stay); the file and its layout remain.
    QCoro::Task<> clearAllData();

    // Opens a file the way the application does: for tests and the backup.
    static std::unique_ptr<SqliteConnection> openFile(const QString& path);

    // How many times the file's pages have been checked: at most once for the open, whoever asks first.
    int fileChecksRun() const { return m_fileChecksRun->loadRelaxed(); }
    // How many times connection() had to open the file itself, in place of database().
    int synchronousOpens() const { return m_synchronousOpens; }

signals:
    void persistenceChanged(bool persistent);

private:
    SqliteConnection& open();
    // Whether this open checks the file's pages before anything writes into it.
    bool needsFileCheck() const;
    // When the last run did not close the file, each table puts right what it left half done.
    void settleAfterCrash(SqliteConnection& c);
    // What the check of the file's pages found: the first problem, and whether it finished in time.
    // unchecked: why the file could not even be opened for the check.
    struct FileCheck {
        std::optional<QString> problem;
        bool finished = true;
        std::optional<QString> unchecked{};
    };
    // Counted in checks, which a pool thread may still add to while this object goes.
    static FileCheck checkFile(const QString& path, QAtomicInt& checks);

private:
    AppContext& m_context;
    std::unique_ptr<SqliteConnection> m_conn;
    bool m_persistent = true;
    // Why the file is not in use; the exact reason went to the log.
    enum class Unusable { none, damaged, newer, unopened };
    Unusable m_unusable = Unusable::none;
    // The check database() started off the GUI thread, for the open that follows it.
    std::optional<QFuture<FileCheck>> m_fileCheck;
    std::shared_ptr<QAtomicInt> m_fileChecksRun = std::make_shared<QAtomicInt>(0);
    int m_synchronousOpens = 0;
};

} // namespace tv
