// The books' group sums when two connections of one file find a business without them at once:
// one fills them, the other waits for that fill or groups in memory, and every entry counts once.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/ledger/data/ledger_group_sums.h"
#include "support/book_balances.h"
#include "support/test_app.h"

#include <sqlite3.h>

#include <future>
#include <thread>

namespace tv::ledger_group_sums_test {
namespace {

using ledger_group_sums::Part;

// A blank-party cash entry's name key is asked of SQL while the sums are worked out: the second
// connection stops there, mid-fill, until the gate opens.
struct Gate {
    std::promise<void> reached;
    std::shared_future<void> open;
    bool first = true;
};

void gatedNameKey(sqlite3_context* ctx, int, sqlite3_value**)
{
    auto* gate = static_cast<Gate*>(sqlite3_user_data(ctx));
    if (gate->first) {
        gate->first = false;
        gate->reached.set_value();
        gate->open.wait();
    }
    sqlite3_result_null(ctx);
}

class LedgerGroupSumsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        business = test::activeBusiness();
        SqliteConnection& db = OfflineDatabase::instance().connection();
        for (int i = 0; i < 5; ++i)
            db.run("INSERT INTO cash_entries (id, business_id, direction, amount, description, entry_date, created_at) "
                   "VALUES (?, ?, 'cash_in', ?, 'sale', '2026-03-15T10:00:00.000Z', '2026-03-15T10:00:00.000Z')",
                   {QStringLiteral("till-%1").arg(i), business, 100.0 + i});
        // The sums not worked out yet, as in a file from before they were kept.
        for (const char* table : {"_ledger_parts", "_ledger_groups", "_ledger_changed", "_ledger_sums_filled"})
            db.run(QByteArray("DELETE FROM ") + table);
    }
    static qint64 cashIn(const ledger_group_sums::Groups& read)
    {
        qint64 sum = read.unnamedCashIn;
        for (const ledger_group_sums::Group& g : read.groups)
            if (g.part == Part::cash && g.in)
                sum += g.paisas;
        return sum;
    }
    QString business;
};

// The second connection is stopped inside its fill; meanwhile the first reads the sums, in its own
// transaction and in a caller's. Once let go, the second finishes and the sums hold each entry once.
TEST_F(LedgerGroupSumsTest, TwoConnectionsThatFindNoSumsCountEachEntryOnce)
{
    const qint64 expected = (100 + 101 + 102 + 103 + 104) * 100;
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "the first in a caller's transaction" : "the first on its own");
        SqliteConnection& first = OfflineDatabase::instance().connection();
        first.run("DELETE FROM _ledger_sums_filled");
        const std::unique_ptr<SqliteConnection> second = OfflineDatabase::openFile(first.path());
        ledger_group_sums::settle(*second, business); // its functions added, then one of them gated
        second->run("DELETE FROM _ledger_sums_filled");
        Gate gate;
        std::promise<void> opening;
        gate.open = opening.get_future().share();
        ASSERT_EQ(sqlite3_create_function_v2(second->raw(), "tv_name_key", 2, SQLITE_UTF8, &gate, gatedNameKey, nullptr, nullptr, nullptr),
                  SQLITE_OK);
        std::string failed;
        std::thread filling([&] {
            try {
                ledger_group_sums::settle(*second, business);
            } catch (const std::exception& e) {
                failed = e.what();
            }
        });
        std::future<void> reached = gate.reached.get_future();
        ASSERT_EQ(reached.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the second connection starts its fill";

        // The first reads on a thread of its own: on its own it waits for the other's fill.
        std::future<qint64> seen = std::async(std::launch::async, [&] {
            const std::unique_ptr<SqliteConnection> c = OfflineDatabase::openFile(first.path());
            if (!inTransaction)
                return cashIn(ledger_group_sums::read(*c, business, {}));
            SqliteTransaction caller(*c);
            const qint64 sum = cashIn(ledger_group_sums::read(*c, business, {}));
            caller.commit();
            return sum;
        });
        // Whether it waits or not, the gate opens: a read that waited is answered after the fill.
        seen.wait_for(std::chrono::seconds(1));
        opening.set_value();
        EXPECT_EQ(seen.get(), expected) << "read while the other fills";
        filling.join();
        EXPECT_EQ(failed, "") << "the other connection's fill";
        EXPECT_EQ(cashIn(ledger_group_sums::read(first, business, {})), expected) << "read after both";
        EXPECT_EQ(first.scalar("SELECT count(*) FROM _ledger_parts WHERE business_id = ?", {business}).toInt(), 5);
        EXPECT_EQ(first.scalar("SELECT sum(entries) FROM _ledger_groups WHERE business_id = ?", {business}).toInt(), 5);
    }
}

} // namespace
} // namespace tv::ledger_group_sums_test
