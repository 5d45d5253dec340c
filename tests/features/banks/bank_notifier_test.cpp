// The bank store on a real local database: adds, edits and deletes go through the local table
// and its queue, refusals answer plainly, and the balances follow the cash book.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "features/banks/state/bank_balance_providers.h"
#include "features/banks/state/bank_figures_notifier.h"
#include "features/banks/state/bank_statement_notifier.h"
#include "features/banks/state/bank_notifier.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/parties/state/party_list_notifiers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/ledger_listed.h"
#include "support/money_printer.h"
#include "support/test_app.h"

namespace tv {
namespace {

// Runs the store on a real database with the network off, so that writes stay in the local queue
// where the tests can count them.
class BankNotifierTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Connectivity is cut before anything is written; a sync could otherwise empty the queue
        // and change the statuses the tests read.
        test::fakeConnectivity().set(false);
        // The first load of accounts and cash entries must be over, or its late answer could
        // replace a list the test has just changed.
        ASSERT_TRUE(test::waitUntil([] { return !bankAccountsProvider().state().isLoading() && test::cashListed(); }));
    }
    // Returns the first value as text, which is why counts are compared with strings such as "2".
    // A null or a missing row gives an empty text.
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    ProviderScope& scope() { return context().scope(); }
    // Gives the names in the order the store lists them, so the tests can check order and content
    // in one comparison.
    static QStringList names()
    {
        QStringList out;
        for (const BankAccountModel& b : bankAccountsProvider().state().listOrEmpty())
            out << b.bankName;
        return out;
    }
};

// An added account has to show up in three places: the store's list, its row in the table, and an
// insert waiting in the sync queue.
TEST_F(BankNotifierTest, AddsGoToTheLocalTableAndItsQueue)
{
    auto& banks = bankAccountsProvider();
    ASSERT_TRUE(test::run(banks.addBank({.accountNumber = "PK36MEZN0001", .accountTitle = "Ali Raza", .bankCode = "MEZN",
                                         .bankName = "Meezan Bank", .id = QStringLiteral("b-meezan"), .openingBalance = Money::fromRupees(1000)})));
    // This account is added without an id and without an opening balance, which covers the
    // defaults.
    ASSERT_TRUE(test::run(banks.addBank({.accountNumber = "", .accountTitle = "", .bankCode = "ASK", .bankName = "Askari"})));
    EXPECT_EQ(names(), (QStringList{"Meezan Bank", "Askari"})) << "a new account goes last";
    EXPECT_EQ(banks.errorMessage(), std::nullopt);

    // The columns are joined into one text to compare the row in one go. The amount is stored in
    // rupees as a real number, so 1000 prints as 1000.0.
    EXPECT_EQ(scalar("SELECT bank_name || '|' || bank_code || '|' || account_number || '|' || account_title || '|' || cached_balance || '|' || _sync_status "
                     "FROM bank_accounts WHERE id = 'b-meezan'"),
              "Meezan Bank|MEZN|PK36MEZN0001|Ali Raza|1000.0|pending_create");
    EXPECT_FALSE(scalar("SELECT created_at FROM bank_accounts WHERE id = 'b-meezan'").isEmpty());
    EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'bank_accounts' AND operation = 'insert'"), "2");
    // The new account stands last in the list until the next load, so last() finds the one whose
    // id was generated.
    const QString generated = *banks.state().listOrEmpty().last().id;
    // A UUID in text form has 32 digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(generated.size(), 36) << "a fresh id when none is given";

    // The next load reads them back ordered by name.
    test::run(banks.loadBanks());
    // The order changes from that of adding to that of the names, which shows that the list was
    // rebuilt from the table.
    EXPECT_EQ(names(), (QStringList{"Askari", "Meezan Bank"}));
    EXPECT_EQ(banks.account("b-meezan")->cachedBalance, Money::fromRupees(1000));
}

// Follows one account through an edit, an edit with a blank name and a delete, and one row that
// the list does not hold.
TEST_F(BankNotifierTest, EditsAndDeletes)
{
    auto& banks = bankAccountsProvider();
    ASSERT_TRUE(test::run(banks.addBank({.accountNumber = "1", .accountTitle = "A", .bankCode = "HBL", .bankName = "HBL",
                                         .id = QStringLiteral("b1"), .openingBalance = Money::fromRupees(500)})));
    // The padded values check that an edit trims its input. No code is passed, so it is worked out
    // from the new name: Jazz Cash gives JAZZ.
    ASSERT_TRUE(test::run(banks.updateBank({.accountNumber = " 0300 1234567 ", .accountTitle = " Ali ", .bankName = " Jazz Cash ", .id = "b1"})));
    const BankAccountModel edited = *banks.account("b1");
    EXPECT_EQ(edited.bankName, "Jazz Cash");
    EXPECT_EQ(edited.bankCode, "JAZZ");
    EXPECT_EQ(edited.accountNumber, "0300 1234567");
    EXPECT_EQ(edited.cachedBalance, Money::fromRupees(500)) << "the opening balance never changes in an edit";
    // The row is checked next to the list, since an edit has to reach both and leave the balance
    // at 500.
    EXPECT_EQ(scalar("SELECT bank_name || '|' || bank_code || '|' || account_title || '|' || cached_balance FROM bank_accounts WHERE id = 'b1'"),
              "Jazz Cash|JAZZ|Ali|500.0");

    // An empty name keeps the old code.
    ASSERT_TRUE(test::run(banks.updateBank({.accountNumber = "1", .accountTitle = "A", .bankName = "  ", .id = "b1"})));
    EXPECT_EQ(banks.account("b1")->bankCode, "JAZZ");

    // An account not in the list still has its row written; the list stays as it is.
    test::run(OfflineRepository::instance().insertLocal("bank_accounts", "b-elsewhere",
                                                        {{"business_id", scalar("SELECT business_id FROM bank_accounts WHERE id = 'b1'")},
                                                         {"bank_name", "Old"}}));
    // The row was put straight into the table, behind the store's back, so the list does not know
    // it. The copy taken here shows that the edit leaves the list alone.
    const auto before = banks.state().listOrEmpty();
    ASSERT_TRUE(test::run(banks.updateBank({.accountNumber = "", .accountTitle = "", .bankName = "Alfalah", .id = "b-elsewhere"})));
    EXPECT_EQ(banks.state().listOrEmpty(), before);
    // The edit works on the row without a listed account and still derives a code from the name,
    // ALFA from Alfalah.
    EXPECT_EQ(scalar("SELECT bank_name || '|' || bank_code FROM bank_accounts WHERE id = 'b-elsewhere'"), "Alfalah|ALFA");

    // A delete leaves the cash-book entries of the account as they are.
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry({.category = "Deposit", .direction = CashDirection::cashIn,
                                                            .partyId = QStringLiteral("b1"), .amount = Money::fromRupees(40),
                                                            .partyType = QStringLiteral("bank")})));
    ASSERT_TRUE(test::run(banks.deleteBank("b1")));
    EXPECT_FALSE(banks.account("b1"));
    // Passes whether the row is removed at once or kept and marked pending_delete until the server
    // has heard of it.
    EXPECT_EQ(scalar("SELECT count(*) FROM bank_accounts WHERE id = 'b1' AND _sync_status != 'pending_delete'"), "0");
    // The entry keeps its party_id although the account is gone; restoring from the bin relies on
    // such entries still being there.
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_entries WHERE party_id = 'b1'"), "1");
    // A reload goes back to the table, so this proves that the load itself skips accounts waiting
    // to be deleted.
    test::run(banks.loadBanks());
    EXPECT_FALSE(banks.account("b1")) << "not read back while its delete waits";
}

// Deletes an account with one entry and restores it from the recycle bin. The account comes back
// under another id, so its entry has to be re-pointed for the balance and the statement to be
// right again.
TEST_F(BankNotifierTest, ADeletedAccountComesBackFromTheBinWithItsStatement)
{
    auto& banks = bankAccountsProvider();
    ASSERT_TRUE(test::run(banks.addBank({.accountNumber = "0300", .accountTitle = "Ali", .bankCode = "JC", .bankName = "JazzCash",
                                         .id = QStringLiteral("jc"), .openingBalance = Money::fromRupees(100), .logoUrl = QStringLiteral("https://x/jc.png")})));
    auto& cash = cashEntryProvider();
    ASSERT_TRUE(test::run(cash.addCashEntry({.category = "Deposit", .description = QStringLiteral("rent"),
                                             .direction = CashDirection::cashIn, .partyId = QStringLiteral("jc"), .amount = Money::fromPaisas(50050),
                                             .partyType = QStringLiteral("bank")})));
    // These figures are worked out from the database and arrive later than the write, so they are
    // waited for at each stage.
    auto& figures = bankFiguresProvider(scope());
    // 100 opening + 500.50 in = 600.50, or 60050 paisas. The same sum is expected again after the
    // restore.
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded() && figures.state().value->byAccount.value("jc").balance == Money::fromPaisas(60050); }));

    ASSERT_TRUE(test::run(banks.deleteBank("jc")));
    // The account's copy is stored with its delete, in the same transaction.
    EXPECT_EQ(scalar("SELECT count(*) FROM recycle_bin_items WHERE entity_type = 'bank_account'"), "1");
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_entries WHERE party_id = 'jc'"), "1") << "its entries stay";
    // The figures must drop the deleted account, although its entry remains in the cash book.
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded() && !figures.state().value->byAccount.contains("jc"); }));

    auto& bin = recycleBinProvider();
    // The bin is loaded explicitly after the delete, so that it lists the new item.
    test::run(bin.load());
    ASSERT_EQ(bin.state().items.size(), 1);
    const RecycleBinItem item = bin.state().items.first();
    EXPECT_EQ(item.entityType, "bank_account");
    EXPECT_EQ(item.moduleCategory, "party");
    const RecycleBinRestore outcome = test::run(bin.restoreItem(item.id));
    // A restore reports a refusal in its result, so the reason is printed when it fails.
    ASSERT_TRUE(outcome.restored) << outcome.reason.toStdString();

    // Back under a new id, as the backend takes no deleted id again; its entry follows it, tag and all.
    ASSERT_EQ(names(), QStringList{"JazzCash"});
    const BankAccountModel back = banks.state().listOrEmpty().first();
    // The later checks use the new id; if the old one came back, they would pass without showing
    // that the entry was moved.
    ASSERT_NE(back.id, std::optional<QString>("jc"));
    EXPECT_EQ(back.cachedBalance, Money::fromRupees(100));
    EXPECT_EQ(back.logoUrl, std::optional<QString>("https://x/jc.png"));
    EXPECT_EQ(back.accountTitle, "Ali");
    // The entry is found by its amount, because its party_id is what has changed. 500.5 has an
    // exact binary form, so comparing for equality is reliable here.
    EXPECT_EQ(scalar("SELECT party_id FROM cash_entries WHERE amount = 500.5"), *back.id);
    // The description carries a tag with the party's id as well as the column. Both have to change
    // together, or the entry would name two different accounts.
    const QString note = scalar("SELECT description FROM cash_entries WHERE amount = 500.5");
    EXPECT_TRUE(note.contains("[Party:bank:" + *back.id + ":")) << note.toStdString();
    EXPECT_FALSE(note.contains("[Party:bank:jc:")) << note.toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded() && figures.state().value->byAccount.value(*back.id).balance == Money::fromPaisas(60050); }));
    // The statement is read straight from the database by the new id, apart from the figures that
    // were waited for above.
    const bank_rows::StatementPage page = bank_rows::statement(OfflineDatabase::instance().connection(), back.businessId, *back.id, {});
    ASSERT_EQ(page.lines.size(), 1);
    // One line, 100 + 500.50, gives the running balance of 60050 paisas.
    EXPECT_EQ(page.lines[0].runningBalance, Money::fromPaisas(60050));
    // In SQL a null compared with <> yields null and the row would be skipped. coalesce turns it
    // into an empty text, so an item without a status is still counted.
    EXPECT_EQ(scalar("SELECT count(*) FROM recycle_bin_items WHERE coalesce(_sync_status, '') <> 'pending_delete'"), "0") << "the item leaves the bin once the account is back";
}

// Covers two ways a write can fail: the session lacks the right, or the database can't store it.
// Either way the call returns false, the message is set and the list stays as it was.
TEST_F(BankNotifierTest, RefusalsAndFailuresAnswerPlainly)
{
    auto& banks = bankAccountsProvider();
    // The account is added before the session is restricted, so that the edit and the delete have
    // something to be refused on.
    ASSERT_TRUE(test::run(banks.addBank({.bankCode = "HBL", .bankName = "HBL", .id = QStringLiteral("b1")})));
    struct Case {
        const char* what;
        // The permission level at which this write is expected to be refused: 1 for adding, 2 for
        // editing, 3 for deleting.
        int level;
        // Held as a function so that the write starts inside the loop, after the session for its
        // case has been set, and not while the table is being built.
        std::function<QCoro::Task<bool>()> write;
        QString refusal;
    };
    const Case cases[] = {
        {"add", 1, [&] { return banks.addBank({.bankCode = "X", .bankName = "X"}); }, BankNotifier::kAddRefused},
        {"edit", 2, [&] { return banks.updateBank({.bankName = "Y", .id = "b1"}); }, BankNotifier::kEditRefused},
        {"delete", 3, [&] { return banks.deleteBank("b1"); }, BankNotifier::kDeleteRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", c.level}, {"is_active", true}});
        EXPECT_FALSE(test::run(c.write()));
        EXPECT_EQ(banks.errorMessage(), c.refusal);
    }
    // Owner rights return before the next part, so that a failure there comes from the database
    // and not from a refusal.
    DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
    EXPECT_EQ(names(), QStringList{"HBL"}) << "nothing refused changed the list";
    EXPECT_EQ(scalar("SELECT bank_name FROM bank_accounts WHERE id = 'b1'"), "HBL");

    // Renaming the table makes the insert fail in SQLite itself, without a fake in between.
    OfflineDatabase::instance().connection().run("ALTER TABLE bank_accounts RENAME TO bank_accounts_away");
    EXPECT_FALSE(test::run(banks.addBank({.bankCode = "UBL", .bankName = "UBL"})));
    EXPECT_EQ(banks.errorMessage(), BankNotifier::kNotSaved);
    // The list must not run ahead of the table: an account shown but not stored would vanish at
    // the next load.
    EXPECT_EQ(names(), QStringList{"HBL"}) << "an account this PC did not keep is not shown";
    // The name is put back so that the same add can succeed and show that the error message is
    // cleared.
    OfflineDatabase::instance().connection().run("ALTER TABLE bank_accounts_away RENAME TO bank_accounts");
    EXPECT_TRUE(test::run(banks.addBank({.bankCode = "UBL", .bankName = "UBL"})));
    EXPECT_EQ(banks.errorMessage(), std::nullopt) << "a later success clears it";
}

// Follows the derived figures through cash-book writes and then through a switch to another
// business, where they must fall back to zero.
TEST_F(BankNotifierTest, BalancesFollowTheCashBookAndTheResetEmpties)
{
    auto& banks = bankAccountsProvider();
    ASSERT_TRUE(test::run(banks.addBank({.bankCode = "HBL", .bankName = "HBL", .id = QStringLiteral("hbl"), .openingBalance = Money::fromRupees(1000)})));
    // The balance and the net total are taken before the entries are written, so the test sees
    // them change in place.
    auto& balance = bankBalanceProvider(scope(), "hbl");
    auto& net = bankNetBalanceProvider(scope());
    // With no entries yet the balance equals the opening 1000. Waiting for it gives the later
    // change a known starting point.
    ASSERT_TRUE(test::waitUntil([&] { return balance.state() == Money::fromRupees(1000); }));
    auto& cash = cashEntryProvider();
    ASSERT_TRUE(test::run(cash.addCashEntry({.category = "Deposit", .direction = CashDirection::cashIn, .partyId = QStringLiteral("hbl"),
                                             .amount = Money::fromRupees(500), .partyType = QStringLiteral("bank")})));
    // This entry names no party and reaches the account through its category, so both ways of
    // belonging count towards the balance.
    ASSERT_TRUE(test::run(cash.addCashEntry({.category = "Bank - HBL", .direction = CashDirection::cashOut, .amount = Money::fromRupees(200)})));
    // A plain sale belongs to no bank, so these 70 must not show up in the figures below.
    ASSERT_TRUE(test::run(cash.addCashEntry({.category = "Sales", .direction = CashDirection::cashIn, .amount = Money::fromRupees(70)})));
    // Read on the worker after each write: the figures follow once the read answers.
    ASSERT_TRUE(test::waitUntil([&] { return balance.state() == Money::fromRupees(1300); }));
    BankStatementNotifier statement(scope(), "hbl");
    ASSERT_TRUE(test::waitUntil([&] { return statement.state().loaded(); }));
    // Two lines, the deposit and the payment out; the sale is not among them.
    EXPECT_EQ(statement.state().value->lines.size(), 2);
    // The newest line comes first and carries the final balance, 1000 + 500 - 200 = 1300.
    EXPECT_EQ(statement.state().value->lines.first().runningBalance, Money::fromRupees(1300));
    // Net money in is 500: the sale of 70 is not a bank entry, and the 200 paid out lowers the
    // balance but not this sum.
    EXPECT_EQ(net.state(), (BankNetBalance{Money::fromRupees(1300), Money::fromRupees(500)}));
    EXPECT_EQ(bankBalanceProvider(scope(), "nobody").state(), Money()) << "an unknown account";

    // The party lists carry the real balance, never the stored opening balance.
    ASSERT_TRUE(test::waitUntil([&] {
        // The state is read afresh in each round, and the size is tested before the first item is
        // touched, as the list may still be empty.
        const QList<BankParty> parties = bankPartiesProvider(scope()).state();
        return parties.size() == 1 && parties[0].balance == Money::fromRupees(1300);
    }));

    // A business switch empties the store; the new business has no accounts.
    test::run(BusinessService::instance().setActiveBusinessId("another-business"));
    // The active business is changed before the reset, so that what loads afterwards belongs to
    // the new one.
    AppResetService::instance().resetAllProvidersForBusinessSwitch();
    // After the reset the store counts as loading, not as loaded and empty, until loadBanks() has
    // answered.
    EXPECT_TRUE(banks.state().isLoading());
    test::run(banks.loadBanks());
    EXPECT_EQ(names(), QStringList{});
    // The total depends on the accounts and follows a little later, so it is waited for; without
    // accounts it is zero.
    ASSERT_TRUE(test::waitUntil([&] { return net.state() == BankNetBalance{}; }));
}

} // namespace
} // namespace tv
