// The real start of a signed-in owner with a PIN (appMain, as the runner calls it), watched at the
// level of SQLite: the lock screen's first frame is out before any store's table is read, and the
// books are read after it on the database worker's connection, never on the GUI thread's.
#include "app_main.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/services/business_service.h"
#include "features/auth/models/user_profile.h"
#include "features/auth/screens/pin_unlock_screen.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <sqlite3.h>

#include <atomic>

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

QStringList statementTexts(const QList<StartStatementLog::Statement>& statements)
{
    QStringList out;
    for (const auto& s : statements)
        out << s.sql.left(200);
    return out;
}

class SignedInStartTest : public test::AppTest {};

TEST_F(SignedInStartTest, TheLockScreenShowsBeforeAnyBookIsReadAndTheBooksLoadOnTheWorker)
{
    const QString shop = QStringLiteral("b0000000-0000-4000-8000-00000000570a");
    const UserProfile owner{.id = "7d0f3c2e-1b7a-4f51-9a0e-3c1d2b4a5e6f", .fullName = "Sana Tariq", .email = "sana@shop.pk"};
    auto& secure = test::fakeSecureStorage().values;
    secure.insert("user_session", QString::fromUtf8(QJsonDocument(owner.toJson()).toJson(QJsonDocument::Compact)));
    secure.insert("pin_enabled", "true");
    secure.insert("user_pin_hash", QuarnMtdShield::hashPinMemoryHard("2468"));
    test::fakeConnectivity().set(false);
    SqliteConnection& c = *test::run(OfflineDatabase::instance().database());
    test::run(BusinessService::instance().setActiveBusinessId(shop));
    // A few rows in each book, so that each load has something to read.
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

    StartStatementLog log(c.raw());
    LockFrameWatch lockFrame(log);
    qApp->installEventFilter(&lockFrame);
    QWidget window;
    window.resize(1366, 768);
    test::run(appMain(&window));
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return log.lockFrameOut.load(); })) << "the lock screen never showed";
    EXPECT_EQ(statementTexts(log.bigReads(false)), QStringList{}) << "read before the lock screen's first frame";

    // The stores of the books load behind the lock, each read on a connection of the worker's.
    // A table read whole: every column, or a reader's own list of them ("SELECT i.id, ... FROM invoices i").
    const auto readsWhole = [](const QString& sql, const QString& table) {
        return sql.startsWith(QStringLiteral("SELECT * FROM ") + table) || sql.contains(QStringLiteral(" FROM ") + table + QStringLiteral(" i WHERE"));
    };
    const auto loaded = [&](const char* table) {
        for (const auto& s : log.bigReads(true))
            if (readsWhole(s.sql, QLatin1String(table)) && !log.onGui(s))
                return true;
        return false;
    };
    EXPECT_TRUE(test::waitUntil([&] { return loaded("products") && loaded("transactions") && loaded("invoices") && loaded("customers"); }))
        << statementTexts(log.bigReads(true)).join('\n').toStdString();
    QStringList onGui;
    for (const auto& s : log.bigReads(true))
        if (log.onGui(s) && (s.sql.startsWith(QStringLiteral("SELECT * FROM ")) || readsWhole(s.sql, QStringLiteral("invoices"))))
            onGui << s.sql.left(200);
    EXPECT_EQ(onGui, QStringList{}) << "a store's table read whole on the GUI thread";

    // And the lock opens onto the home as before.
    auto* lock = window.findChild<PinUnlockScreen*>();
    ASSERT_TRUE(lock);
    for (int digit : {2, 4, 6, 8})
        lock->keypadPress(digit);
    EXPECT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; }));
    qApp->removeEventFilter(&lockFrame);
}

} // namespace
} // namespace tv
