// The expense account and entry stores: each write one local transaction with its queued change
// (nothing stored when any part of it fails), refusals with their reasons, and delete and restore
// of an entry and of an account with its entries, whole and under their own ids.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "features/expenses/services/expense_storage.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/state/expense_book_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/test_app.h"

#include <functional>

namespace tv::expense_stores_test {
namespace {

Money rs(qint64 rupees) { return Money::fromRupees(rupees); }

class ExpenseStoresTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
    }
    ExpenseAccountNotifier& accounts()
    {
        auto& s = expenseAccountsProvider(context().scope());
        EXPECT_TRUE(test::waitUntil([&s] { return s.state().loaded(); }));
        return s;
    }
    ExpenseEntryNotifier& entries() { return expenseEntriesProvider(context().scope()); }
    RecycleBinNotifier& bin()
    {
        auto& b = recycleBinProvider(context().scope());
        EXPECT_TRUE(test::waitUntil([&b] { return b.state().loaded(); }));
        return b;
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    QString scalar(const QByteArray& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toString(); }
    int queued(const QString& table, const QString& id)
    {
        return int(db().scalar("SELECT count(*) FROM _sync_queue WHERE table_name = ? AND record_id = ?", {table, id}).toLongLong());
    }
    // Rows a write may touch, and its queued changes: equal before and after a write that stored nothing.
    QString fileState()
    {
        return scalar("SELECT (SELECT group_concat(id || ':' || coalesce(_sync_status, ''), ',') FROM expense_entries) || '|' || "
                      "(SELECT group_concat(id || ':' || coalesce(_sync_status, ''), ',') FROM expense_accounts) || '|' || "
                      "(SELECT count(*) FROM recycle_bin_items) || '|' || (SELECT count(*) FROM _sync_queue)");
    }
    QString addAccount(const QString& name)
    {
        EXPECT_TRUE(test::run(accounts().addAccount(name, std::nullopt)));
        return accounts().state().listOrEmpty().first().id;
    }
    QString addEntry(const QString& account, qint64 rupees, std::optional<QString> party = {}, std::optional<QString> file = {})
    {
        const QDateTime at(QDate(2026, 3, 10), QTime(11, 0));
        EXPECT_TRUE(test::run(entries().addEntry(account, QStringLiteral("Rent"), QStringLiteral("March [Type:cash_out]"), at, rs(rupees), party, file)))
            << entries().lastError().value_or(QString()).toStdString();
        return scalar("SELECT id FROM expense_entries ORDER BY rowid DESC LIMIT 1");
    }
    QString business;
};

TEST_F(ExpenseStoresTest, RefusalsSayWhy)
{
    const QString rent = addAccount(QStringLiteral("Rent"));
    struct Row {
        const char* what;
        std::function<QCoro::Task<bool>()> act;
        std::function<std::optional<QString>()> reason;
        QString expected;
    };
    const auto acc = [this] { return accounts().lastError(); };
    const auto ent = [this] { return entries().lastError(); };
    const QDateTime at(QDate(2026, 3, 10), QTime(11, 0));
    const QString march = addEntry(rent, 40);
    const Row rows[] = {
        {"an account without a name", [&] { return accounts().addAccount(QStringLiteral("  "), std::nullopt); }, acc, ExpenseAccountNotifier::kNameRequired},
        {"renaming an account that is gone", [&] { return accounts().editAccount("gone", QStringLiteral("X"), std::nullopt); }, acc, ExpenseAccountNotifier::kNotFound},
        {"renaming to no name", [&] { return accounts().editAccount(rent, QString(), std::nullopt); }, acc, ExpenseAccountNotifier::kNameRequired},
        {"deleting an account that is gone", [&] { return accounts().deleteAccount("gone"); }, acc, ExpenseAccountNotifier::kNotFound},
        {"an entry of no account", [&] { return entries().addEntry("gone", {}, {}, at, rs(5), {}, {}); }, ent, ExpenseEntryNotifier::kNoAccount},
        {"an entry of no amount", [&] { return entries().addEntry(rent, {}, {}, at, Money(), {}, {}); }, ent, ExpenseEntryNotifier::kAmountRequired},
        {"an edit of an entry that is gone",
         [&] {
             ExpenseEntryModel e;
             e.id = "gone";
             e.amount = rs(5);
             e.expenseDate = at;
             return entries().updateEntry(e);
         },
         ent, ExpenseEntryNotifier::kNotFound},
        {"an edit with an invalid date",
         [&] {
             ExpenseEntryModel e = *entries().entry(march);
             e.expenseDate = QDateTime();
             return entries().updateEntry(e);
         },
         ent, ExpenseEntryNotifier::kDateRequired},
    };
    const QString before = fileState();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(test::run(r.act()));
        EXPECT_EQ(r.reason(), r.expected);
    }
    EXPECT_EQ(fileState(), before) << "nothing stored or queued";

    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
    EXPECT_FALSE(test::run(accounts().addAccount(QStringLiteral("Fuel"), std::nullopt)));
    EXPECT_TRUE(accounts().lastError().value_or(QString()).startsWith("Permission denied")) << "a refused right says so";
    EXPECT_FALSE(test::run(entries().addEntry(rent, {}, {}, at, rs(5), {}, {})));
    EXPECT_TRUE(entries().lastError().value_or(QString()).startsWith("Permission denied"));
    EXPECT_EQ(fileState(), before);
}

TEST_F(ExpenseStoresTest, WritesAreOneTransactionWithTheirQueuedChange)
{
    const QString rent = addAccount(QStringLiteral("Rent"));
    EXPECT_EQ(queued("expense_accounts", rent), 1);
    EXPECT_EQ(accounts().state().listOrEmpty().first().name, "Rent");

    const QString id = addEntry(rent, 1200, QStringLiteral("cust-1"), QStringLiteral("/bills/march.jpg"));
    EXPECT_EQ(queued("expense_entries", id), 1);
    EXPECT_FALSE(entries().state().loaded()) << "the entry store holds no list of the book";
    const std::optional<ExpenseEntryModel> stored = entries().entry(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->amount, rs(1200));
    EXPECT_EQ(stored->partyId, "cust-1");
    EXPECT_EQ(stored->businessId, business);

    ExpenseEntryModel changed = *stored;
    changed.amount = Money::fromPaisas(99);
    changed.partyId.reset();
    changed.attachmentUrl.reset();
    changed.description = QStringLiteral("Refund [Type:cash_in]");
    ASSERT_TRUE(test::run(entries().updateEntry(changed)));
    const std::optional<ExpenseEntryModel> edited = entries().entry(id);
    EXPECT_EQ(edited->amount, Money::fromPaisas(99));
    EXPECT_FALSE(edited->partyId) << "an absent party clears it";
    EXPECT_FALSE(edited->attachmentUrl);
    EXPECT_EQ(edited->createdAt, stored->createdAt);
    EXPECT_EQ(edited->expenseAccountId, rent);
    EXPECT_EQ(queued("expense_entries", id), 1) << "the edit folds into the waiting insert";

    ASSERT_TRUE(test::run(accounts().editAccount(rent, QStringLiteral("Shop rent"), QStringLiteral("Main bazaar"))));
    EXPECT_EQ(accounts().account(rent)->name, "Shop rent");
    EXPECT_EQ(accounts().account(rent)->description, "Main bazaar");
    ExpenseStorage& cache = context().service<ExpenseStorage>();
    EXPECT_EQ(cache.loadAccounts(business).first().name, "Shop rent") << "the device's copy follows";
    EXPECT_EQ(cache.loadEntries(business).first().amount, Money::fromPaisas(99));
}

TEST_F(ExpenseStoresTest, AFailingPartStoresNothing)
{
    const QString rent = addAccount(QStringLiteral("Rent"));
    const QString first = addEntry(rent, 500);
    addEntry(rent, 300);
    // All of it reached the backend, so a delete marks its rows.
    db().run("UPDATE expense_entries SET _sync_status = 'synced'");
    db().run("UPDATE expense_accounts SET _sync_status = 'synced'");
    db().run("DELETE FROM _sync_queue");
    bin();
    // Raised inside the transaction, as a full disk or a damaged page would.
    const auto refuse = [this](const char* name, const QByteArray& when) {
        db().exec("CREATE TEMP TRIGGER " + QByteArray(name) + " " + when + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    };
    struct Row {
        const char* what;
        const char* trigger;
        QByteArray when;
        std::function<bool()> act;
        std::function<std::optional<QString>()> reason;
    };
    const Row rows[] = {
        {"a new entry", "no_entry", "BEFORE INSERT ON expense_entries",
         [&] { return test::run(entries().addEntry(rent, {}, {}, QDateTime::currentDateTime(), rs(5), {}, {})); }, [&] { return entries().lastError(); }},
        {"an entry's delete whose bin copy fails", "no_copy", "BEFORE INSERT ON recycle_bin_items",
         [&] { return test::run(entries().deleteEntry(first)); }, [&] { return entries().lastError(); }},
        {"an account's delete whose entry fails", "no_entry_gone", "BEFORE UPDATE ON expense_entries WHEN NEW._sync_status = 'pending_delete'",
         [&] { return test::run(accounts().deleteAccount(rent)); }, [&] { return accounts().lastError(); }},
        {"an account's delete whose bin copy fails", "no_account_copy", "BEFORE INSERT ON recycle_bin_items",
         [&] { return test::run(accounts().deleteAccount(rent)); }, [&] { return accounts().lastError(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QString before = fileState();
        refuse(r.trigger, r.when);
        EXPECT_FALSE(r.act());
        EXPECT_TRUE(r.reason().has_value()) << "the store says it was not saved";
        EXPECT_EQ(fileState(), before);
        db().exec("DROP TRIGGER temp." + QByteArray(r.trigger));
    }
    EXPECT_TRUE(accounts().account(rent)) << "the account is still listed";
}

TEST_F(ExpenseStoresTest, ADeletedEntryComesBackWhole)
{
    const QString rent = addAccount(QStringLiteral("Rent"));
    // Never sent, and sent with its delete still waiting: both come back under their own id.
    for (const bool sent : {false, true}) {
        SCOPED_TRACE(sent ? "sent before the delete" : "never sent");
        const QString id = addEntry(rent, 750, QStringLiteral("supplier-9"), QStringLiteral("https://files/bill.pdf"));
        if (sent) {
            db().run("UPDATE expense_entries SET _sync_status = 'synced' WHERE id = ?", {id});
            db().run("DELETE FROM _sync_queue WHERE record_id = ?", {id});
        }
        const ExpenseEntryModel before = *entries().entry(id);
        ASSERT_TRUE(test::run(entries().deleteEntry(id)));
        EXPECT_FALSE(entries().entry(id));
        test::settle();
        ASSERT_EQ(bin().state().items.size(), 1);
        const RecycleBinItem item = bin().state().items.first();
        EXPECT_EQ(item.entityType, "expense");
        EXPECT_EQ(item.title, "Expense: March");
        EXPECT_EQ(item.amountOrDetails, "Rs 750");

        const RecycleBinRestore back = test::run(bin().restoreItem(item.id));
        ASSERT_TRUE(back.restored) << back.reason.toStdString();
        const std::optional<ExpenseEntryModel> restored = entries().entry(id);
        ASSERT_TRUE(restored) << "under its own id";
        EXPECT_EQ(*restored, before) << "account, party, attachment and dates as they were";
        EXPECT_EQ(queued("expense_entries", id), sent ? 0 : 1) << "a withdrawn delete leaves nothing to send";
        EXPECT_TRUE(bin().state().items.isEmpty());
    }
}

TEST_F(ExpenseStoresTest, AnEntryWaitsForItsDeletedAccountToComeBack)
{
    const QString rent = addAccount(QStringLiteral("Rent"));
    const QString id = addEntry(rent, 300);
    ASSERT_TRUE(test::run(entries().deleteEntry(id)));
    ASSERT_TRUE(test::run(accounts().deleteAccount(rent)));
    test::settle();
    ASSERT_EQ(bin().state().items.size(), 2);
    const auto itemOf = [this](const QString& kind) {
        for (const RecycleBinItem& i : bin().state().items)
            if (i.entityType == kind)
                return i;
        return RecycleBinItem{};
    };
    const QString before = fileState();
    const RecycleBinRestore refused = test::run(bin().restoreItem(itemOf("expense").id));
    EXPECT_FALSE(refused.restored);
    EXPECT_EQ(refused.reason, "This entry's account was deleted. Restore the account first.");
    EXPECT_EQ(fileState(), before) << "nothing stored, the bin keeps its copy";
    EXPECT_EQ(bin().state().items.size(), 2);

    ASSERT_TRUE(test::run(bin().restoreItem(itemOf(ExpenseAccountNotifier::kBinKind).id)).restored);
    const RecycleBinRestore back = test::run(bin().restoreItem(itemOf("expense").id));
    ASSERT_TRUE(back.restored) << back.reason.toStdString();
    EXPECT_EQ(entries().entry(id)->expenseAccountId, rent);
}

TEST_F(ExpenseStoresTest, AnAccountGoesAndComesBackWithItsEntries)
{
    const QString rent = addAccount(QStringLiteral("Rent"));
    const QString fuel = addAccount(QStringLiteral("Fuel"));
    const QString a = addEntry(rent, 100);
    const QString b = addEntry(rent, 200, QStringLiteral("cust-2"));
    const QString other = addEntry(fuel, 50);
    ExpenseBookNotifier& book = expenseBookProvider(context().scope());
    book.setRange(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(23, 59)));
    const auto totalOut = [&book](qint64 rupees) {
        return test::waitUntil([&] { return book.state().loaded() && book.state().value->total.out == Money::fromRupees(rupees); });
    };
    ASSERT_TRUE(totalOut(350));

    ASSERT_TRUE(test::run(accounts().deleteAccount(rent)));
    EXPECT_FALSE(accounts().account(rent));
    EXPECT_FALSE(entries().entry(a));
    EXPECT_FALSE(entries().entry(b));
    EXPECT_TRUE(entries().entry(other)) << "another account's entry stays";
    EXPECT_EQ(queued("expense_entries", a), 0) << "never pushed: its insert and delete cancel out";
    ASSERT_TRUE(totalOut(50)) << "its entries no longer count";
    test::settle();
    ASSERT_EQ(bin().state().items.size(), 1) << "one item keeps the account and its entries";
    const RecycleBinItem item = bin().state().items.first();
    EXPECT_EQ(item.entityType, ExpenseAccountNotifier::kBinKind);
    EXPECT_EQ(item.title, "Expense account: Rent");

    const RecycleBinRestore back = test::run(bin().restoreItem(item.id));
    ASSERT_TRUE(back.restored) << back.reason.toStdString();
    EXPECT_EQ(accounts().account(rent)->name, "Rent");
    EXPECT_EQ(entries().entry(b)->partyId, "cust-2");
    EXPECT_EQ(entries().entry(a)->expenseAccountId, rent);
    ASSERT_TRUE(totalOut(350));
    EXPECT_EQ(queued("expense_entries", a), 1);
    EXPECT_EQ(queued("expense_accounts", rent), 1);
}

} // namespace
} // namespace tv::expense_stores_test
