// A party's entries moved to its new id (a party put back from the recycle bin): every live row of
// the old id moves in the file, the ledger store shows its moved entries under the new id without
// reading the whole ledger again, and the cash book's notes name the new id.
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/state/party_entries_move.h"
#include "features/ledger/state/transaction_notifier.h"
#include "support/ledger_listed.h"
#include "support/test_app.h"

namespace tv {
namespace {

class PartyEntriesMoveTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        ASSERT_TRUE(test::waitUntil([] { return test::ledgerListed() && test::cashListed(); }));
    }
    void TearDown() override
    {
        test::fakeConnectivity().set(true);
        AppTest::TearDown();
    }
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
};

TEST_F(PartyEntriesMoveTest, TheEntriesFollowTheNewIdAndTheLedgerIsNotReadAgain)
{
    auto& ledger = transactionsProvider();
    ASSERT_TRUE(test::run(ledger.addTransaction({.amount = Money::fromRupees(700), .supplierId = QStringLiteral("old"), .customId = QStringLiteral("bank"),
                                                 .subType = TransactionSubType::creditEntry, .paymentMethod = LedgerPaymentMethod::bank})));
    ASSERT_TRUE(test::run(ledger.addTransaction({.amount = Money::fromRupees(50), .supplierId = QStringLiteral("other"), .customId = QStringLiteral("kept"),
                                                 .subType = TransactionSubType::creditEntry, .paymentMethod = LedgerPaymentMethod::bank})));
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry({.description = QStringLiteral("paid"), .direction = CashDirection::cashOut,
                                                            .partyId = QStringLiteral("old"), .amount = Money::fromRupees(200),
                                                            .partyType = QStringLiteral("supplier")})));
    const QString business = scalar("SELECT business_id FROM transactions WHERE id = 'bank'");
    // Stored behind the store's back: it shows only if the whole ledger is read again.
    OfflineDatabase::instance().connection().run("INSERT INTO transactions (id, business_id, supplier_id, amount, type, sub_type, transaction_date) "
                                                 "VALUES ('unlisted', ?, 'old', 9, 'credit', 'credit_entry', '2026-01-05T10:00:00.000Z')",
                                                 {business});

    ASSERT_TRUE(test::run(movePartyEntries(AppContext::current(), PartyKind::supplier, QStringLiteral("old"), QStringLiteral("new"))));

    EXPECT_EQ(scalar("SELECT count(*) FROM transactions WHERE supplier_id = 'old'"), "0") << "every live row of the old id moves in the file";
    EXPECT_EQ(scalar("SELECT supplier_id FROM transactions WHERE id = 'unlisted'"), "new");
    EXPECT_EQ(scalar("SELECT supplier_id FROM transactions WHERE id = 'kept'"), "other");
    ASSERT_TRUE(ledger.entry("bank"));
    EXPECT_EQ(ledger.entry("bank")->supplierId, "new") << "the store shows the moved entry under the new id";
    EXPECT_EQ(ledger.entry("bank")->amount, Money::fromRupees(700));
    EXPECT_EQ(ledger.entry("kept")->supplierId, "other");
    EXPECT_FALSE(ledger.entry("unlisted")) << "the whole ledger was read again";
    const QString note = scalar("SELECT description FROM cash_entries WHERE party_id = 'new'");
    EXPECT_TRUE(note.contains("[Party:supplier:new:")) << note.toStdString();
    const auto cash = cashEntryProvider().state().entries;
    ASSERT_EQ(cash.size(), 1);
    EXPECT_EQ(cash[0].partyId, "new") << "the cash book shows the moved entry";
}

} // namespace
} // namespace tv
