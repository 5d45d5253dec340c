// The real start of a signed-in owner with a PIN (appMain, as the runner calls it), watched at the
// level of SQLite: the lock screen's first frame is out before any store's table is read, the
// home's figures are read after it on the database worker's connection, and no book is read
// whole on the way to the home: the stores of the books are not made.
#include "app_main.h"
#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/services/business_service.h"
#include "features/auth/models/user_profile.h"
#include "features/auth/screens/pin_unlock_screen.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/dashboard/state/home_figures_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QDateTime>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <sqlite3.h>

#include <atomic>
#include <functional>

namespace tv {
namespace {

// The tables of the big stores.
const QRegularExpression kBookTables(QStringLiteral("\\b(FROM|JOIN)\\s+(products|transactions|invoices|invoice_items|customers|suppliers|cash_entries)\\b"),
                                   QRegularExpression::CaseInsensitiveOption);

// Every statement SQLite starts in the process while the log lives, on every connection (the GUI
// thread's and each one the database worker opens), with the connection and whether the lock
// screen's first frame was out by then.
class StartStatementLog {
public:
    struct Statement {
        QString sql;
        sqlite3* connection;
        bool afterLockFrame;
    };

    explicit StartStatementLog(sqlite3* gui) : m_gui(gui), m_file(QString::fromUtf8(sqlite3_db_filename(gui, "main")))
    {
        s_log = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchNew));
        sqlite3_trace_v2(m_gui, SQLITE_TRACE_STMT, &trace, nullptr);
    }
    ~StartStatementLog()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&watchNew));
        sqlite3_trace_v2(m_gui, 0, nullptr, nullptr);
        s_log = nullptr;
    }

    std::atomic<bool> lockFrameOut{false};

    // The reads of a big table, before the lock screen's frame or after it.
    QList<Statement> bigReads(bool afterLockFrame)
    {
        QMutexLocker lock(&m_mutex);
        QList<Statement> out;
        for (const Statement& s : m_statements)
            if (s.afterLockFrame == afterLockFrame && kBookTables.match(s.sql).hasMatch())
                out.append(s);
        return out;
    }
    bool onGui(const Statement& s) const { return s.connection == m_gui; }

private:
    static int watchNew(sqlite3* db, char**, const void*)
    {
        // Only this test's file: a job of an earlier test's context may still be reading its own.
        StartStatementLog* log = s_log;
        const char* file = sqlite3_db_filename(db, "main");
        if (log && file && QString::fromUtf8(file) == log->m_file)
            sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &trace, nullptr);
        return SQLITE_OK;
    }
    static int trace(unsigned, void*, void* statement, void* text)
    {
        if (StartStatementLog* log = s_log) {
            QMutexLocker lock(&log->m_mutex);
            log->m_statements.append({QString::fromUtf8(static_cast<const char*>(text)), sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement)),
                                      log->lockFrameOut.load()});
        }
        return 0;
    }

    static inline std::atomic<StartStatementLog*> s_log{nullptr};
    sqlite3* m_gui;
    QString m_file;
    QMutex m_mutex;
    QList<Statement> m_statements;
};

// Notes the lock screen's first paint. The frame goes out in the same pass, before the event loop
// turns; the application makes the books in a later turn, so a book read before this mark was
// read before the frame. (A mark set one turn later would race the books' own first read.)
class LockFrameWatch : public QObject {
public:
    explicit LockFrameWatch(StartStatementLog& log) : m_log(log) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_log.lockFrameOut.load()) {
            for (QObject* o = watched; o; o = o->parent())
                if (qobject_cast<PinUnlockScreen*>(o)) {
                    m_log.lockFrameOut = true;
                    break;
                }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    StartStatementLog& m_log;
};

// Hands every paint in the application to a callback while it lives.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::function<void(QObject*)> painted) : m_painted(std::move(painted)) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted(watched);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QObject*)> m_painted;
};

QStringList statementTexts(const QList<StartStatementLog::Statement>& statements)
{
    QStringList out;
    for (const auto& s : statements)
        out << s.sql.left(200);
    return out;
}

class SignedInStartTest : public test::AppTest {
protected:
    // An owner signed in with a PIN, offline, whose shop has a few rows in each book, so that
    // each load has something to read.
    SqliteConnection& seedSignedInShop()
    {
        const UserProfile owner{.id = "7d0f3c2e-1b7a-4f51-9a0e-3c1d2b4a5e6f", .fullName = "Sana Tariq", .email = "sana@shop.pk"};
        auto& secure = test::fakeSecureStorage().values;
        secure.insert("user_session", QString::fromUtf8(QJsonDocument(owner.toJson()).toJson(QJsonDocument::Compact)));
        secure.insert("pin_enabled", "true");
        secure.insert("user_pin_hash", QuarnMtdShield::hashPinMemoryHard("2468"));
        test::fakeConnectivity().set(false);
        SqliteConnection& c = *test::run(OfflineDatabase::instance().database());
        test::run(BusinessService::instance().setActiveBusinessId(kShop));
        fillBooks(c);
        return c;
    }
    static void typePin(QWidget& window)
    {
        auto* lock = window.findChild<PinUnlockScreen*>();
        ASSERT_TRUE(lock);
        for (int digit : {2, 4, 6, 8})
            lock->keypadPress(digit);
    }
    static bool homeFiguresIn()
    {
        ProviderScope& scope = AppContext::current().scope();
        return scope.contains<HomeFiguresNotifier>() && homeFiguresProvider(scope).state().loaded();
    }

    const QString kShop = QStringLiteral("b0000000-0000-4000-8000-00000000570a");

private:
    void fillBooks(SqliteConnection& c) const;
};

void SignedInStartTest::fillBooks(SqliteConnection& c) const
{
    const QString& shop = kShop;
    for (int i = 0; i < 20; ++i) {
        const QString n = QString::number(i);
        c.run("INSERT INTO products (id, business_id, name, selling_price) VALUES (?, ?, ?, 100)", {"p" + n, shop, "Item " + n});
        c.run("INSERT INTO customers (id, business_id, name, phone_number) VALUES (?, ?, ?, ?)", {"c" + n, shop, "Customer " + n, "0300123450" + n});
        c.run("INSERT INTO transactions (id, business_id, customer_id, amount, type, transaction_date) VALUES (?, ?, ?, 500, 'credit', "
              "'2026-01-05T10:00:00')",
              {"t" + n, shop, "c" + n});
        c.run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, status, created_at) VALUES (?, ?, ?, 450, 'paid', "
              "'2026-01-05T10:00:00')",
              {"i" + n, shop, "INV-" + n});
    }
}

TEST_F(SignedInStartTest, TheLockScreenShowsBeforeAnyBookIsReadAndTheHomeReadsNoBookWhole)
{
    SqliteConnection& c = seedSignedInShop();
    StartStatementLog log(c.raw());
    LockFrameWatch lockFrame(log);
    qApp->installEventFilter(&lockFrame);
    QWidget window;
    window.resize(1366, 768);
    test::run(appMain(&window));
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return log.lockFrameOut.load(); })) << "the lock screen never showed";
    EXPECT_EQ(statementTexts(log.bigReads(false)), QStringList{}) << "read before the lock screen's first frame";

    // The home's figures are read behind the lock, on a connection of the worker's.
    const auto figuresRead = [&] {
        for (const auto& s : log.bigReads(true))
            if (s.sql.contains(QStringLiteral("FROM invoices i WHERE")) && !log.onGui(s))
                return true;
        return false;
    };
    EXPECT_TRUE(test::waitUntil(figuresRead)) << statementTexts(log.bigReads(true)).join('\n').toStdString();

    // The lock opens onto the home, which shows its figures.
    typePin(window);
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; }));
    ProviderScope& scope = AppContext::current().scope();
    ASSERT_TRUE(test::waitUntil(homeFiguresIn));
    EXPECT_EQ(homeFiguresProvider(scope).state().value->customers, 20);
    // A moment for anything the home starts once drawn.
    test::waitUntil([] { return false; }, std::chrono::milliseconds(300));

    QStringList whole;
    for (const auto& s : log.bigReads(true))
        if (s.sql.startsWith(QStringLiteral("SELECT * FROM ")))
            whole << s.sql.left(120);
    EXPECT_TRUE(whole.isEmpty()) << "a book read whole on the way to the home: " << whole.join(QLatin1Char('\n')).toStdString();
    struct Store {
        const char* name;
        bool made;
    };
    const Store stores[] = {{"products", scope.contains<ProductNotifier>()},     {"bills", scope.contains<InvoiceNotifier>()},
                            {"ledger", scope.contains<TransactionNotifier>()},   {"cash book", scope.contains<CashEntryNotifier>()},
                            {"customers", scope.contains<CustomerNotifier>()},   {"suppliers", scope.contains<SupplierNotifier>()},
                            {"expenses", scope.contains<ExpenseEntryNotifier>()}};
    for (const Store& store : stores)
        EXPECT_FALSE(store.made) << store.name << " store made by the start or the home";
    qApp->removeEventFilter(&lockFrame);
}

// Holds every file SQLite opens off the window's thread (the open's check of the file's pages, the
// database worker's connections) until released, or until half the wait limit has passed, so that
// a window's thread that opened the file meanwhile waits for the check there, however fast the
// check of a small file is.
class HeldOpensOffTheWindowsThread {
public:
    HeldOpensOffTheWindowsThread()
    {
        s_real = sqlite3_vfs_find(nullptr);
        s_held = *s_real;
        s_held.zName = "held-opens";
        s_held.xOpen = &open;
        s_until = QDeadlineTimer(test::kWaitLimit / 2);
        s_holding = true;
        sqlite3_vfs_register(&s_held, 1);
    }
    ~HeldOpensOffTheWindowsThread()
    {
        release();
        sqlite3_vfs_register(s_real, 1);
        sqlite3_vfs_unregister(&s_held);
    }
    void release() { s_holding = false; }
    // Whether a hold ran out before it was released.
    bool ranOut() const { return s_ranOut; }

private:
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            while (s_holding && !s_ranOut) {
                if (s_until.hasExpired())
                    s_ranOut = true;
                QThread::msleep(2);
            }
        return s_real->xOpen(s_real, name, file, flags, outFlags);
    }

    static inline sqlite3_vfs* s_real = nullptr;
    static inline sqlite3_vfs s_held{};
    static inline QDeadlineTimer s_until;
    static inline std::atomic<bool> s_holding{false};
    static inline std::atomic<bool> s_ranOut{false};
};

// The start finds the file as a start after it was written elsewhere does, so its pages are
// checked at open, and the check is held off the window's thread until the lock screen is out.
// Neither the lock screen nor the way to the home's figures opens the file on the window's
// thread: there it would wait for the check (most of a second on a big shop's file).
TEST_F(SignedInStartTest, NeitherTheLockScreenNorTheHomeWaitsOnTheWindowsThreadForTheFilesCheck)
{
    seedSignedInShop();
    m_context.reset();
    test::settle();
    {
        QFile file(home() + "/talvoro_offline.db");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    m_context = std::make_unique<AppContext>(home());
    HeldOpensOffTheWindowsThread held;

    bool lockFrame = false;
    PaintWatch watch([&](QObject* painted) {
        for (QObject* o = painted; o && !lockFrame; o = o->parent())
            lockFrame = qobject_cast<PinUnlockScreen*>(o) != nullptr;
    });
    QWidget window;
    window.resize(1366, 768);
    test::run(appMain(&window));
    window.show();
    const bool lockShown = test::waitUntil([&] { return lockFrame; });
    const int beforeLock = OfflineDatabase::instance().synchronousOpens();
    held.release();
    ASSERT_TRUE(lockShown) << "the lock screen never showed";
    EXPECT_FALSE(held.ranOut()) << "the lock screen waited for the file's check";
    EXPECT_EQ(beforeLock, 0) << "the file was opened on the window's thread before the lock screen's first frame";

    typePin(window);
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; }));
    ASSERT_TRUE(test::waitUntil(homeFiguresIn));
    EXPECT_EQ(homeFiguresProvider(AppContext::current().scope()).state().value->customers, 20);
    EXPECT_EQ(OfflineDatabase::instance().fileChecksRun(), 1);
    EXPECT_EQ(OfflineDatabase::instance().synchronousOpens(), 0) << "the file was opened on the window's thread on the way to the home";
}

} // namespace
} // namespace tv
