// The staff payments' store on a real local database, offline: a payment posted as an expense is
// stored with its ledger entry, that entry's cash-book copy and their queued changes, or nothing
// of it is; a deduction never posts; a refusal says why; a delete goes to the recycle bin in the
// same transaction and a restore brings the payment back under its own id.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/staff/services/staff_storage.h"
#include "features/staff/state/staff_payment_records.h"
#include "features/staff/state/staff_payments_notifier.h"
#include "support/ledger_listed.h"
#include "support/money_printer.h"
#include "support/test_app.h"

namespace tv {
namespace {

// Runs the staff payments' store against a local SQLite database with connectivity off, then
// compares its answer with the stored rows, its in-memory list and its last error. SetUp waits
// until the lists are loaded; a test then builds drafts for m_ali, runs addPayment or
// deletePayment to the end and looks at the tables. The permission level sits in a shared session,
// which setLevel replaces to provoke a refusal. The last test asks StaffStorage directly, so
// filtering and order are checked apart from the store's own list.
class StaffPaymentStoreTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Set before the wait, so that the queue counts in the tests are taken with the app
        // offline from the start.
        test::fakeConnectivity().set(false);
        // The lists must be loaded before a test counts rows or takes the first entry. A fatal
        // failure in SetUp keeps the test body from running, so no test sees a half-filled
        // fixture.
        ASSERT_TRUE(test::waitUntil([] { return test::ledgerListed() && test::cashListed() && staffPaymentsProvider().state().loaded; }));
        m_ali.id = QStringLiteral("staff-ali");
        m_ali.name = QStringLiteral("Ali");
        m_ali.salary = Money::fromRupees(25000);
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    // Runs the text as it stands with nothing bound, so callers put ids into it between quotes. A
    // result that is not a number reads as 0.
    static int count(const QString& sql) { return db().scalar(sql.toUtf8()).toInt(); }
    static int queued() { return count(QStringLiteral("SELECT count(*) FROM _sync_queue")); }
    // A table name cannot be bound as an SQL parameter, so it is written into the text. There is
    // no condition: rows marked for deletion count too.
    static int rows(const char* table) { return count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))); }
    // Level 4 signs in as owner, any other level as viewer. The session is a singleton, so a test
    // that lowers the level has to raise it again before it needs a permitted call.
    static void setLevel(int level)
    {
        DeviceSessionService::instance().setSession({{"role", level == 4 ? "owner" : "viewer"}, {"permission_level", level}});
    }

    // Month, date and notes are fixed, so payments made from drafts differ only in what the caller
    // passes or overwrites afterwards.
    StaffPaymentDraft draft(const char* type, qint64 rupees, const char* method, bool posted) const
    {
        StaffPaymentDraft d{.staff = m_ali,
                            .type = QString::fromLatin1(type),
                            .amount = Money::fromRupees(rupees),
                            .monthKey = QStringLiteral("2025-03"),
                            .paymentMethod = QString::fromLatin1(method),
                            .notes = QStringLiteral("March"),
                            .paymentDate = QDateTime(QDate(2025, 3, 5), QTime(10, 0))};
        // Setting the field at all is what asks for the expense posting; its text may be empty.
        // The ledger note is then made from type, name and notes, as in "SALARY - Ali: March".
        if (posted)
            d.expenseNotes = QString();
        return d;
    }

    // Copied into each draft; tests that need a second member copy it and change the id.
    StaffModel m_ali;
};

// The cases run one after another on the same database, so counts are compared with those taken
// just before the call and not with fixed numbers.
TEST_F(StaffPaymentStoreTest, APostedPaymentIsStoredWithItsExpenseAndCashCopyOrNotAtAll)
{
    auto& store = staffPaymentsProvider();
    struct Case {
        const char* what;
        const char* type;
        const char* method;
        bool posted;
        // The breaking SQL renames a table and the mending SQL renames it back, so its rows
        // survive while statements on the old name fail.
        const char* breaking; // SQL that makes one of the rows fail; empty: nothing breaks
        const char* mending;
        bool stored;
        bool ledger; // a ledger expense stored with it
        bool cash;   // and its cash-book copy
    };
    // The last three cases take away the ledger, the cash book and the payments table in turn, so
    // a failure at any of these writes has to undo the others. A cash copy is expected only for a
    // posted payment in cash: the bonus by bank gets a ledger entry alone.
    const Case cases[] = {
        {"salary in cash, posted", "salary", "Cash", true, "", "", true, true, true},
        {"bonus by bank, posted", "bonus", "Bank", true, "", "", true, true, false},
        {"advance, not posted", "advance", "Cash", false, "", "", true, false, false},
        {"a deduction never posts", "deduction", "Cash", true, "", "", true, false, false},
        {"the ledger entry cannot be stored", "salary", "Cash", true, "ALTER TABLE transactions RENAME TO transactions_away",
         "ALTER TABLE transactions_away RENAME TO transactions", false, false, false},
        {"the cash-book copy cannot be stored", "advance", "Cash", true, "ALTER TABLE cash_entries RENAME TO cash_entries_away",
         "ALTER TABLE cash_entries_away RENAME TO cash_entries", false, false, false},
        {"the payment cannot be stored", "salary", "Online", true, "ALTER TABLE staff_payments RENAME TO staff_payments_away",
         "ALTER TABLE staff_payments_away RENAME TO staff_payments", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted before the breaking SQL, because the renamed table cannot be counted under its
        // usual name.
        const int paymentsBefore = rows("staff_payments");
        const int ledgerBefore = rows("transactions");
        const int cashBefore = rows("cash_entries");
        const int queuedBefore = queued();
        const qsizetype listedBefore = store.state().payments.size();
        // An empty text starts with the terminating zero, so no SQL is run for it.
        if (*c.breaking)
            db().run(c.breaking);
        const bool answer = test::run(store.addPayment(draft(c.type, 5000, c.method, c.posted)));
        // Mended before the first check: a failing ASSERT leaves the test at once, and the counts
        // below need the table under its own name again.
        if (*c.mending)
            db().run(c.mending);
        ASSERT_EQ(answer, c.stored);
        EXPECT_EQ(rows("staff_payments"), paymentsBefore + (c.stored ? 1 : 0));
        EXPECT_EQ(rows("transactions"), ledgerBefore + (c.ledger ? 1 : 0));
        EXPECT_EQ(rows("cash_entries"), cashBefore + (c.cash ? 1 : 0));
        EXPECT_EQ(store.state().payments.size(), listedBefore + (c.stored ? 1 : 0)) << "the list shows what the file holds";
        if (!c.stored) {
            // Queued changes must be undone with the rows, or an entry that was never stored would
            // later be sent.
            EXPECT_EQ(queued(), queuedBefore) << "no change of it waits to be sent";
            EXPECT_EQ(store.lastError(), StaffPaymentRecords::kNotSaved);
            // Nothing was added, so the first payment in the list would belong to an earlier case.
            continue;
        }
        // Only growth is checked, since a posted payment may queue more changes than an unposted
        // one.
        EXPECT_GT(queued(), queuedBefore);
        EXPECT_TRUE(store.lastError().isEmpty());
        const StaffPaymentModel p = store.state().payments.first();
        EXPECT_EQ(p.type, QString::fromLatin1(c.type)) << "the new payment goes first";
        EXPECT_EQ(p.amount, Money::fromRupees(5000));
        EXPECT_EQ(p.staffId, m_ali.id);
        if (c.ledger) {
            // The ledger list puts the newest entry first too, so this is the expense just posted.
            const QString id = transactionsProvider().state().entries.first().id;
            // Four facts are joined into one text, for the first case "expense|cash|SALARY - Ali:
            // March|1"; the closing 1 means neither a customer nor a supplier is set. In SQL a
            // null part makes the whole text null, so a missing column value fails the comparison
            // as well.
            EXPECT_EQ(db().scalar("SELECT type || '|' || payment_method || '|' || notes || '|' || (customer_id IS NULL AND supplier_id IS NULL) "
                                  "FROM transactions WHERE id = ?", {id})
                          .toString(),
                      "expense|" + QString::fromLatin1(c.method).toLower() + u'|' + QString::fromLatin1(c.type).toUpper() + " - Ali: March|1");
            // The column holds rupees, not paisa: 5000 rupees are stored as 5000.0.
            EXPECT_EQ(db().scalar("SELECT amount FROM transactions WHERE id = ?", {id}).toDouble(), 5000.0);
        }
    }
}

// No case may store anything, so the counts are compared with plain zero throughout the loop.
TEST_F(StaffPaymentStoreTest, ARefusedOrPointlessPaymentStoresNothingAndSaysWhy)
{
    auto& store = staffPaymentsProvider();
    struct Case {
        const char* what;
        int level;
        qint64 rupees;
        bool withStaff;
        QString said;
    };
    // Each case spoils one condition and leaves the others valid, so the message can only come
    // from that condition.
    const Case cases[] = {
        {"the device may not add", 1, 5000, true, StaffPaymentRecords::kAddRefused},
        {"an amount of zero", 4, 0, true, StaffPaymentsNotifier::kAmountNotAboveZero},
        {"a negative amount", 4, -10, true, StaffPaymentsNotifier::kAmountNotAboveZero},
        {"no member of staff", 4, 5000, false, StaffPaymentsNotifier::kNoStaff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew in each round, because the first case leaves the session at level 1 and the
        // others must get past the permission check.
        setLevel(c.level);
        StaffPaymentDraft d = draft("salary", c.rupees, "Cash", true);
        // Only the id is emptied and the name stays, so it is the id that decides whether there is
        // a member.
        if (!c.withStaff)
            d.staff.id.clear();
        const int queuedBefore = queued();
        EXPECT_FALSE(test::run(store.addPayment(d)));
        EXPECT_EQ(store.lastError(), c.said);
        EXPECT_EQ(rows("staff_payments"), 0);
        EXPECT_EQ(rows("transactions"), 0) << "nor its posting";
        EXPECT_EQ(rows("cash_entries"), 0);
        EXPECT_EQ(queued(), queuedBefore);
        EXPECT_TRUE(store.state().payments.isEmpty());
    }
    // The last case already runs at level 4; this keeps the session right if a case with a lower
    // level is put last.
    setLevel(4);
}

TEST_F(StaffPaymentStoreTest, ADeletedPaymentGoesToTheBinAndComesBackUnderItsOwnId)
{
    auto& store = staffPaymentsProvider();
    ASSERT_TRUE(test::run(store.addPayment(draft("advance", 3000, "Cash", false))));
    ASSERT_TRUE(test::run(store.addPayment(draft("salary", 20000, "Cash", false))));
    // The list is newest first: the salary added second is at 0 and the advance at 1.
    const StaffPaymentModel advance = store.state().payments.at(1);
    ASSERT_EQ(advance.type, "advance");

    // The refusal is tried on a payment that is listed, so the permission alone stands in the way.
    setLevel(1);
    EXPECT_FALSE(test::run(store.deletePayment(advance.id)));
    EXPECT_EQ(store.lastError(), StaffPaymentRecords::kDeleteRefused);
    EXPECT_EQ(store.state().payments.size(), 2);
    setLevel(4);

    // Back at the full level, an unknown id is refused with a message of its own.
    EXPECT_FALSE(test::run(store.deletePayment(QStringLiteral("no-such-payment"))));
    EXPECT_EQ(store.lastError(), StaffPaymentsNotifier::kNotListed);

    ASSERT_TRUE(test::run(store.deletePayment(advance.id)));
    EXPECT_EQ(store.state().payments.size(), 1);
    EXPECT_EQ(store.paymentsOf(m_ali.id, QStringLiteral("2025-03")).size(), 1);
    // The row may be gone or still there marked pending_delete; both give 0. Without coalesce, a
    // row with a null status would slip through, since null <> 'pending_delete' is not true in
    // SQL.
    EXPECT_EQ(count("SELECT count(*) FROM staff_payments WHERE id = '" + advance.id + "' AND coalesce(_sync_status, '') <> 'pending_delete'"), 0);
    auto& bin = recycleBinProvider();
    // The bin's list may fill after the delete has answered, so it is waited for before its first
    // item is read.
    ASSERT_TRUE(test::waitUntil([&] { return !bin.state().items.isEmpty(); }));
    const RecycleBinItem item = bin.state().items.first();
    EXPECT_EQ(item.entityType, StaffPaymentsNotifier::kBinKind);
    EXPECT_EQ(count("SELECT count(*) FROM recycle_bin_items WHERE id = '" + item.id + "'"), 1) << "stored with the delete";

    // The bin item has its own id, and that one is passed here, not the payment's.
    const RecycleBinRestore outcome = test::run(bin.restoreItem(item.id));
    ASSERT_TRUE(outcome.restored) << outcome.reason.toStdString();
    const QList<StaffPaymentModel> back = store.paymentsOf(m_ali.id, QStringLiteral("2025-03"));
    ASSERT_EQ(back.size(), 2);
    // Searched by id, since the place of a restored payment in the list is not what is being
    // checked.
    const auto it = std::find_if(back.cbegin(), back.cend(), [&](const StaffPaymentModel& p) { return p.id == advance.id; });
    // Must be fatal: the lines below read through the iterator, which may not be the end.
    ASSERT_NE(it, back.cend()) << "under its own id";
    EXPECT_EQ(it->amount, Money::fromRupees(3000));
    EXPECT_EQ(it->paymentDate, advance.paymentDate);
    // No coalesce here, so a null status would not count: the restored row must carry a status,
    // and one other than pending_delete.
    EXPECT_EQ(count("SELECT count(*) FROM staff_payments WHERE id = '" + advance.id + "' AND _sync_status <> 'pending_delete'"), 1);
    EXPECT_TRUE(bin.state().items.isEmpty()) << "the item left the bin";

    // The stored rows read back after a restart as they were.
    restartApp();
    // Connectivity is switched off again after the restart, and the provider is fetched anew
    // instead of using the reference taken before it.
    test::fakeConnectivity().set(false);
    ASSERT_TRUE(test::waitUntil([] { return staffPaymentsProvider().state().loaded; }));
    EXPECT_EQ(staffPaymentsProvider().paymentsOf(m_ali.id, std::nullopt).size(), 2);
}

// The drafts share one payment date, so the expected order shows the order of adding, newest
// first: Ali's payments of 100, 200 and 400 come back as 400, 200, 100.
TEST_F(StaffPaymentStoreTest, PaymentsOfAMemberAndMonthFollowEachChange)
{
    auto& store = staffPaymentsProvider();
    StaffModel sara = m_ali;
    sara.id = QStringLiteral("staff-sara");
    sara.name = QStringLiteral("Sara");
    struct Made {
        const StaffModel* staff;
        const char* month;
        qint64 rupees;
    };
    // The amounts are all different, so an amount alone tells which payment was returned.
    const Made made[] = {{&m_ali, "2025-03", 100}, {&m_ali, "2025-04", 200}, {&sara, "2025-03", 300}, {&m_ali, "2025-03", 400}};
    for (const Made& m : made) {
        StaffPaymentDraft d = draft("advance", m.rupees, "Cash", false);
        d.staff = *m.staff;
        d.monthKey = QString::fromLatin1(m.month);
        ASSERT_TRUE(test::run(store.addPayment(d)));
    }
    struct Asked {
        QString staff;
        std::optional<QString> month;
        QList<qint64> rupees; // in list order
    };
    const Asked asked[] = {
        {m_ali.id, QStringLiteral("2025-03"), {400, 100}},
        {m_ali.id, QStringLiteral("2025-04"), {200}},
        {m_ali.id, std::nullopt, {400, 200, 100}},
        {sara.id, QStringLiteral("2025-03"), {300}},
        {sara.id, QStringLiteral("2025-04"), {}},
        {QStringLiteral("nobody"), std::nullopt, {}},
    };
    for (const Asked& a : asked) {
        SCOPED_TRACE((a.staff + u' ' + a.month.value_or("every month")).toStdString());
        QList<qint64> got;
        // The cast drops any fraction, which loses nothing as the amounts are whole rupees.
        for (const StaffPaymentModel& p : store.paymentsOf(a.staff, a.month))
            got << qint64(p.amount.toDouble());
        EXPECT_EQ(got, a.rupees);
    }
    // A delete shows in the next look-up.
    ASSERT_TRUE(test::run(store.deletePayment(store.paymentsOf(m_ali.id, QStringLiteral("2025-03")).first().id)));
    // The delete took the 400, first in March, which leaves 100 for that month and 200 and 100
    // over every month.
    EXPECT_EQ(store.paymentsOf(m_ali.id, QStringLiteral("2025-03")).size(), 1);
    EXPECT_EQ(store.paymentsOf(m_ali.id, std::nullopt).size(), 2);
}

// Order here comes from the payment date, neither from the order of adding nor from the month key.
TEST_F(StaffPaymentStoreTest, TheStorageReadsAMembersPaymentsOfAMonthLatestFirst)
{
    auto& store = staffPaymentsProvider();
    StaffModel sara = m_ali;
    sara.id = QStringLiteral("staff-sara");
    struct Made {
        const StaffModel* staff;
        const char* month;
        int day;
        qint64 rupees;
    };
    // The day falls in March 2025 for each payment, even the one with the key 2025-04. That 300 is
    // dated 2 March, so it comes last in 200, 100, 300 although its month key is the latest.
    const Made made[] = {{&m_ali, "2025-03", 5, 100}, {&m_ali, "2025-03", 20, 200}, {&m_ali, "2025-04", 2, 300}, {&sara, "2025-03", 9, 400}};
    for (const Made& m : made) {
        StaffPaymentDraft d = draft("salary", m.rupees, "Cash", false);
        d.staff = *m.staff;
        d.monthKey = QString::fromLatin1(m.month);
        d.paymentDate = QDateTime(QDate(2025, 3, m.day), QTime(9, 0));
        ASSERT_TRUE(test::run(store.addPayment(d)));
    }
    // Sara's 400 is dated 9 March and would stand between 200 and 100 in everyone's March if
    // deleted payments were still read.
    ASSERT_TRUE(test::run(store.deletePayment(store.paymentsOf(sara.id, std::nullopt).first().id)));
    // The draft names no business, so the id is taken from a payment the store has made.
    const QString business = store.state().payments.first().businessId;
    struct Asked {
        const char* what;
        QString business;
        std::optional<QString> staff;
        std::optional<QString> month;
        QList<qint64> rupees;
    };
    // An absent member or month means no filter on it, but an empty business matches nothing
    // rather than everything.
    const Asked asked[] = {
        {"a member's month", business, m_ali.id, QStringLiteral("2025-03"), {200, 100}},
        {"a member's every month", business, m_ali.id, std::nullopt, {200, 100, 300}},
        {"a month of everyone, the deleted one left out", business, std::nullopt, QStringLiteral("2025-03"), {200, 100}},
        {"no business", QString(), std::nullopt, std::nullopt, {}},
        {"another business", QStringLiteral("other-shop"), std::nullopt, std::nullopt, {}},
    };
    for (const Asked& a : asked) {
        SCOPED_TRACE(a.what);
        QList<qint64> got;
        for (const StaffPaymentModel& p : test::run(StaffStorage::instance().getStaffPayments(a.business, a.staff, a.month)))
            got << qint64(p.amount.toDouble());
        EXPECT_EQ(got, a.rupees);
    }
}

} // namespace
} // namespace tv
