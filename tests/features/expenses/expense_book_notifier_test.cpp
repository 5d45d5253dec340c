// The expense book's figures and lists as SQL over the local table: each account's money in and
// out for a range (this month unless one is set), the total of all, an account's entries newest
// first, nothing shown before the first answer, and read again after each write.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "features/expenses/state/expense_book_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "support/fake_clock.h"
#include "support/held_worker.h"
#include "support/test_app.h"

namespace tv::expense_book_test {
namespace {

// Puts expense rows straight into the local table and checks the sums and lists the notifier reads
// back from it. The fixture's entry helper writes the rows, answer waits for the notifier's loaded
// state, and the assertions compare that state with sums worked out by hand. Reads are
// asynchronous, so a test has to wait for the state it wants before looking at a figure. One-off
// questions, such as an account's all-time totals, are tasks run to their end instead.
Money rs(qint64 rupees) { return Money::fromRupees(rupees); }

class ExpenseBookNotifierTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Offline, with rows inserted by hand, the figures depend on the local table alone.
        test::fakeConnectivity().set(false);
        DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
        // Rent is the one account this setup adds. Entries can still be inserted under another
        // account id, which the totals test uses for "gone-account".
        db().run("INSERT INTO expense_accounts (id, business_id, name, created_at, _sync_status) VALUES ('rent', ?, 'Rent', '2026-01-01T00:00:00.000', 'synced')",
                 {business});
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    // Writes by SQL and so goes around the entry notifier; that lets a test store a date or sync
    // status of its choice. The amount is in rupees (150.5 is 15050 paisas), and the one date
    // serves as both expense date and creation time.
    void entry(const char* id, const char* account, double amount, const QString& at, const QVariant& description = {},
               const QVariant& category = {}, const char* sync = "synced")
    {
        db().run("INSERT INTO expense_entries (id, business_id, expense_account_id, amount, description, category, expense_date, created_at, _sync_status) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {id, business, account, amount, description, category, at, at, sync});
    }
    ExpenseBookNotifier& book() { return expenseBookProvider(context().scope()); }
    // The result refers to the value in the notifier's current state, so read it before asking for
    // another range.
    const ExpenseBookView& answer()
    {
        EXPECT_TRUE(test::waitUntil([this] { return book().state().loaded(); }));
        return *book().state().value;
    }
    // Fixes the current time in March 2026, which makes March the month shown when no range is
    // set.
    test::FakeClock clock{QDateTime(QDate(2026, 3, 17), QTime(15, 0))};
    QString business;
};

TEST_F(ExpenseBookNotifierTest, TheFiguresOfARangeInOnePass)
{
    // Rent's money in is 80 (no tag, but the category Loan) plus 150.50 from the tag in capitals,
    // so 230.50. Its money out is 1000 plus the 5 of z2, so 1005.
    entry("r1", "rent", 1000, "2026-03-01T00:00:00.000", "March rent [Type:cash_out]");
    entry("r2", "rent", 150.5, "2026-03-10T12:00:00.000", "Deposit back [TYPE:CASH_IN]");
    entry("r3", "rent", 80, "2026-03-31T23:59:59.000", {}, "Loan");
    entry("f1", "fuel", 40, "2026-03-05T08:00:00.000", "Petrol");
    entry("u1", "gone-account", 7, "2026-03-06T08:00:00.000");
    // One millisecond before March begins, so it is missing from the month but present in the
    // all-time total.
    entry("old", "rent", 999, "2026-02-28T23:59:59.999");
    // A text with its zone counts by its instant: half past midnight of the 1st here is April's,
    // 23:00 of the 31st March's, whatever the zone of this PC.
    const auto zoned = [](const QDateTime& local) { return local.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'")); };
    // On a PC five hours ahead of UTC this is stored as 2026-03-31T19:30:00Z. Comparing the text
    // alone would put it in March.
    entry("z1", "rent", 55, zoned(QDateTime(QDate(2026, 4, 1), QTime(0, 30))));
    entry("z2", "rent", 5, zoned(QDateTime(QDate(2026, 3, 31), QTime(23, 0))));
    // Inside the month, yet counted nowhere below: a row waiting for its delete to be pushed is
    // already gone for the user.
    entry("gone", "rent", 500, "2026-03-11T00:00:00.000", {}, {}, "pending_delete");

    const ExpenseBookView& month = answer();
    EXPECT_FALSE(month.from) << "none asked: this month";
    EXPECT_EQ(month.accounts.value("rent"), (ExpenseTotals{rs(80) + Money::fromPaisas(15050), rs(1005)}));
    EXPECT_EQ(month.accounts.value("fuel"), (ExpenseTotals{Money(), rs(40)}));
    // Money out is 1005 for rent, 40 for fuel and 7 for the unknown account, so 1052.
    EXPECT_EQ(month.total, (ExpenseTotals{rs(80) + Money::fromPaisas(15050), rs(1052)})) << "an unknown account's entry counts in the total";
    EXPECT_EQ(month.total.net(), Money::fromPaisas(23050) - rs(1052));

    const QDateTime from(QDate(2026, 3, 5), QTime(0, 0)), to(QDate(2026, 3, 10), QTime(23, 59, 59));
    book().setRange(from, to);
    // Loaded alone is not enough, as the month's answer may still be in the state; the start date
    // shows that the new range has been answered.
    ASSERT_TRUE(test::waitUntil([&] { return book().state().loaded() && book().state().value->from == from; }));
    const ExpenseBookView& range = *book().state().value;
    EXPECT_EQ(range.accounts.value("rent"), (ExpenseTotals{Money::fromPaisas(15050), Money()}));
    // Fuel's 40 on the 5th and the unknown account's 7 on the 6th. Rent has no money out between
    // these dates.
    EXPECT_EQ(range.total.out, rs(47));

    // The range set above does not limit this question: 1000, 999, 55 and 5 make 2059 out.
    EXPECT_EQ(test::run(book().accountTotals("rent")), (ExpenseTotals{rs(80) + Money::fromPaisas(15050), rs(1000 + 999 + 55 + 5)})) << "all time";
}

TEST_F(ExpenseBookNotifierTest, AnAccountsEntriesNewestFirstAndAnUnreadableRowLeftOut)
{
    entry("b", "rent", 10, "2026-03-02T10:00:00.000");
    // Same time as b but inserted after it, so the order a, b below can't come from the order of
    // insertion.
    entry("a", "rent", 20, "2026-03-02T10:00:00.000");
    entry("c", "rent", 30, "2026-03-09T10:00:00.000");
    entry("x", "fuel", 40, "2026-03-09T10:00:00.000");
    entry("bad", "rent", 50, "someday");
    QStringList ids;
    for (const ExpenseEntryModel& e : test::run(book().accountEntries("rent", std::nullopt, std::nullopt)))
        ids << e.id;
    EXPECT_EQ(ids, (QStringList{"c", "a", "b"})) << "ties by id; the unreadable row skipped, the rest shown";
    ids.clear();
    // With no end date the range is open, and entries of both accounts are listed together.
    for (const ExpenseEntryModel& e : test::run(book().entries(QDateTime(QDate(2026, 3, 9), QTime(0, 0)), std::nullopt)))
        ids << e.id;
    EXPECT_EQ(ids, (QStringList{"c", "x"}));
}

TEST_F(ExpenseBookNotifierTest, NothingShownBeforeTheAnswerAndEachWriteIsReadAgain)
{
    {
        // While this object lives the database gives no answer, so the loading state can be
        // observed. The inner block ends before answer() waits, since the wait needs the read to
        // go through.
        test::HeldWorker held(context().service<OfflineDatabase>());
        EXPECT_TRUE(book().state().isLoading());
        EXPECT_FALSE(book().state().value) << "no zero for a figure not read yet";
    }
    EXPECT_EQ(answer().total, ExpenseTotals{});
    int reads = 0;
    // Connected after the first answer has arrived, so that the count starts with the reads that
    // follow.
    QObject::connect(&book(), &ExpenseBookNotifier::bookRead, &book(), [&reads] { ++reads; });
    ASSERT_TRUE(test::run(expenseEntriesProvider(context().scope())
                              .addEntry("rent", QStringLiteral("Rent"), QStringLiteral("[Type:cash_out]"), QDateTime(QDate(2026, 3, 12), QTime(9, 0)),
                                        rs(300), {}, {})));
    ASSERT_TRUE(test::waitUntil([&] { return book().state().loaded() && book().state().value->total.out == rs(300); }));
    // At least one, as a single write may lead to more than one read.
    EXPECT_GE(reads, 1);
}

} // namespace
} // namespace tv::expense_book_test
