// The offline repository against raw sqlite3 on the same rows and pragmas: a single write with
// its queue entry, reading 100,000 rows, and a 50,000-row pull. Prints the ratios.
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>

using namespace tv;

namespace {

QVariantMap customer(int i)
{
    return {{"id", QStringLiteral("c%1").arg(i)}, {"business_id", "b1"}, {"name", QStringLiteral("Customer %1").arg(i)},
            {"phone_number", "03001234567"}, {"address", "Shop 12, Anarkali Bazaar, Lahore"}, {"cached_balance", i * 1.5}, {"is_archived", false}};
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The same statements a careful hand-written data layer would run.
struct Raw {
    sqlite3* db;
    explicit Raw(const QString& path)
    {
        auto c = OfflineDatabase::openFile(path); // same layout and pragmas
        c.reset();
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    }
    ~Raw() { sqlite3_close(db); }
    void insertRows(int from, int count, bool eachInTransaction, const char* verb)
    {
        sqlite3_stmt* s;
        const QByteArray sql = QByteArray(verb) + " INTO customers (id, business_id, name, phone_number, address, cached_balance, is_archived, _sync_status) VALUES (?,?,?,?,?,?,?,?)";
        sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
        if (!eachInTransaction)
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = from; i < from + count; ++i) {
            if (eachInTransaction)
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            const QByteArray id = QStringLiteral("c%1").arg(i).toUtf8(), name = QStringLiteral("Customer %1").arg(i).toUtf8();
            sqlite3_bind_text(s, 1, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, "b1", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 3, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 4, "03001234567", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 5, "Shop 12, Anarkali Bazaar, Lahore", -1, SQLITE_STATIC);
            sqlite3_bind_double(s, 6, i * 1.5);
            sqlite3_bind_int(s, 7, 0);
            sqlite3_bind_text(s, 8, "synced", -1, SQLITE_STATIC);
            sqlite3_step(s);
            sqlite3_reset(s);
            if (eachInTransaction)
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        if (!eachInTransaction)
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(s);
    }
    int selectAll()
    {
        sqlite3_stmt* s;
        sqlite3_prepare_v2(db, "SELECT * FROM customers WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status != 'pending_delete')", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, "b1", -1, SQLITE_STATIC);
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                (void)sqlite3_column_text(s, c);
            ++n;
        }
        sqlite3_finalize(s);
        return n;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    AppContext context(home.path());
    auto& repo = OfflineRepository::instance();
    Raw raw(home.path() + "/raw.db");

    constexpr int kWrites = 2000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kWrites; ++i)
        QCoro::waitFor(repo.insertLocal("customers", QStringLiteral("w%1").arg(i), customer(i)));
    const double repoWrite = ms(t);
    t.restart();
    raw.insertRows(0, kWrites, true, "INSERT OR REPLACE");
    const double rawWrite = ms(t);

    // 100,000 rows read back.
    OfflineDatabase::instance().connection().exec("DELETE FROM customers");
    QList<QVariantMap> rows;
    for (int i = 0; i < 100000; ++i)
        rows.append(customer(i));
    QCoro::waitFor(repo.bulkUpsertFromRemote("customers", rows));
    raw.insertRows(kWrites, 100000 - kWrites, false, "INSERT OR REPLACE");
    t.restart();
    const auto all = QCoro::waitFor(repo.getAll("customers", "b1"));
    const double repoRead = ms(t);
    t.restart();
    const int rawCount = raw.selectAll();
    const double rawRead = ms(t);

    // A pull of 50,000 rows over existing ones.
    rows.resize(50000);
    t.restart();
    QCoro::waitFor(repo.bulkUpsertFromRemote("customers", rows, "b1", false));
    const double repoPull = ms(t);
    t.restart();
    raw.insertRows(0, 50000, false, "INSERT OR REPLACE");
    const double rawPull = ms(t);

    std::printf("insertLocal (row + queue, %d writes): %.2f ms each vs raw insert per transaction %.2f ms: %.1fx (goal <= 3x)\n", kWrites,
                repoWrite / kWrites, rawWrite / kWrites, repoWrite / rawWrite);
    std::printf("getAll of %lld rows: %.0f ms vs raw select of %d: %.0f ms: %.1fx (goal <= 2x)\n", static_cast<long long>(all.size()), repoRead,
                rawCount, rawRead, repoRead / rawRead);
    std::printf("bulkUpsertFromRemote of 50000 rows: %.0f ms vs raw one-transaction upsert %.0f ms: %.0f%% of raw throughput (goal >= 50%%)\n",
                repoPull, rawPull, 100.0 * rawPull / repoPull);
    return 0;
}
