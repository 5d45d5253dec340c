// The ledger store reads no entry when made: a big shop's book stays in the file. Every change
// made through it (and through the readers that used to need its whole list) finds the entry in
// the file, leaves the list unread and tells what follows the store that the book changed.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/data/party_rows.h"
#include "features/ledger/state/entry_changes.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/voice_entry/services/local_voice_ledger.h"
#include "support/test_app.h"

#include <functional>
#include <memory>

namespace tv {
namespace {

class UnreadLedgerTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        m_business = test::run(BusinessService::instance().getActiveBusinessId());
        ASSERT_FALSE(m_business.isEmpty());
    }
    void TearDown() override
    {
        test::fakeConnectivity().set(true);
        AppTest::TearDown();
    }
    static SqliteConnection& file() { return OfflineDatabase::instance().connection(); }
    static QString scalar(const QString& sql) { return file().scalar(sql.toUtf8()).toString(); }
    // An entry another counter wrote, as a pull stores it: in the file only, with its cash-book copy.
    void storeElsewhere(const QString& id, const QString& notes)
    {
        file().run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, payment_method, notes, attachment_url, "
                   "transaction_date, created_at, _sync_status) VALUES (?, ?, 'ali', 250, 'credit', 'credit_entry', 'cash', ?, "
                   "'data:image/png;base64,iVBORw0KGgo=', '2026-01-05T10:00:00.000Z', '2026-01-04T09:00:00.000Z', 'synced')",
                   {id, m_business, notes});
        file().run("INSERT INTO cash_entries (id, business_id, direction, amount, category, party_type, party_id, description, attachment_url, "
                   "entry_date, _sync_status) VALUES (?, ?, 'cash_out', 250, 'Transaction', 'customer', 'ali', ?, "
                   "'data:image/png;base64,iVBORw0KGgo=', '2026-01-05', 'synced')",
                   {id, m_business, notes});
    }
    static void expectUnread(const TransactionNotifier& store)
    {
        EXPECT_FALSE(store.state().loaded()) << "the store read or made up a list";
        EXPECT_TRUE(store.state().entries.isEmpty());
    }
    // How often the store says it changed, from now on.
    static std::shared_ptr<int> changes(TransactionNotifier& store)
    {
        auto count = std::make_shared<int>(0);
        QObject::connect(&store, &Notifier::changed, &store, [count] { ++*count; });
        return count;
    }
    QString m_business;
};

TEST_F(UnreadLedgerTest, MadeItReadsNoEntry)
{
    storeElsewhere("far", "Rice");
    TransactionNotifier& store = transactionsProvider();
    test::settle();
    expectUnread(store);
    EXPECT_FALSE(store.entry("far")) << "nothing is listed";
    ASSERT_TRUE(store.storedEntry("far"));
    EXPECT_EQ(store.storedEntry("far")->amount, Money::fromRupees(250));
    // What a pull of the table asks of the store (every kept store is reloaded) reads nothing either.
    const std::shared_ptr<int> changed = changes(store);
    test::run(store.load());
    EXPECT_EQ(*changed, 1) << "what follows the store hears the book changed";
    expectUnread(store);
    // Once a reader asks for the whole list, the list is the whole book.
    test::run(store.loadTransactions());
    EXPECT_TRUE(store.state().loaded());
    EXPECT_TRUE(store.entry("far"));
}

TEST_F(UnreadLedgerTest, ReadersChangeTheBookWithNothingRead)
{
    TransactionNotifier& store = transactionsProvider();
    ASSERT_TRUE(test::waitUntil([] { return recycleBinProvider().state().loaded(); }));
    struct Row {
        const char* what;
        std::function<bool()> act;
        // What the file holds after it, as "<sql answer>".
        const char* sql;
        const char* found;
    };
    storeElsewhere("gone", "Rice");
    storeElsewhere("plain", "Sugar");
    const Row rows[] = {
        {"an entry's delete from its detail",
         [] { return test::run(EntryChanges::remove(*transactionsProvider().storedEntry("gone"))).done; },
         "SELECT (SELECT count(*) FROM transactions WHERE id = 'gone' AND coalesce(_sync_status, '') <> 'pending_delete') || '|' || "
         "(SELECT count(*) FROM cash_entries WHERE id = 'gone' AND coalesce(_sync_status, '') <> 'pending_delete') || '|' || "
         "(SELECT entity_type || ':' || title FROM recycle_bin_items ORDER BY deleted_at DESC LIMIT 1)",
         "0|0|transaction:Party Entry: Rice"},
        {"a recycle-bin restore",
         [] {
             const RecycleBinItem item = recycleBinProvider().state().items.value(0);
             return test::run(recycleBinProvider().restoreItem(item.id)).restored;
         },
         "SELECT count(*) || '|' || CAST(max(amount) AS INTEGER) FROM transactions WHERE notes = 'Rice' AND id <> 'gone' AND customer_id = 'ali'", "1|250"},
        {"clearing an attachment",
         [] { return test::run(EntryChanges::clearAttachment(*transactionsProvider().storedEntry("plain"), false)).done; },
         "SELECT coalesce(t.attachment_url, '-') || '|' || coalesce(c.attachment_url, '-') || '|' || t.created_at || '|' || t.notes || '|' || "
         "t.customer_id FROM transactions t JOIN cash_entries c ON c.id = t.id WHERE t.id = 'plain'",
         "-|-|2026-01-04T09:00:00.000Z|Sugar|ali"},
        {"a party's opening balance",
         [this] {
             return test::run(PartyRows::addOpeningBalance(context(), PartyKind::customer, QStringLiteral("khalid"), Money::fromRupees(-500),
                                                           std::nullopt));
         },
         "SELECT count(*) || '|' || CAST(max(amount) AS INTEGER) || '|' || max(is_opening_balance) FROM transactions WHERE customer_id = 'khalid'", "1|500|1"},
        {"a voice entry",
         [this] {
             LocalVoiceLedger voice(context());
             return test::run(voice.addTransaction({.amount = Money::fromRupees(75), .customerId = QStringLiteral("ali"),
                                                    .notes = QStringLiteral("Said aloud"), .type = QStringLiteral("income")}));
         },
         "SELECT count(*) || '|' || max(sub_type) FROM transactions WHERE notes = 'Said aloud'", "1|payment_received"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::shared_ptr<int> changed = changes(store);
        EXPECT_TRUE(r.act()) << store.lastError().value_or(QString()).toStdString();
        EXPECT_EQ(scalar(QString::fromUtf8(r.sql)), r.found);
        EXPECT_TRUE(test::waitUntil([&changed] { return *changed > 0; })) << "what follows the store hears of the change";
        expectUnread(store);
    }
}

// The cash book's edit of a party's entry keeps the ledger's entry of the same id in step, found
// in the file: it is edited in place, never written a second time.
TEST_F(UnreadLedgerTest, CashBookEditMovesTheLedgersEntryInTheFile)
{
    storeElsewhere("till", "Flour");
    auto& cash = cashEntryProvider();
    EXPECT_FALSE(cash.listsWhole()) << "the cash book reads no list either: the edit finds its entry in the file";
    const CashEntryNotifier::CashEdit edit{.id = QStringLiteral("till"),
                                           .amount = Money::fromRupees(300),
                                           .description = QStringLiteral("Flour"),
                                           .entryDate = QDateTime(QDate(2026, 1, 6), QTime(10, 0), Qt::UTC),
                                           .partyId = QStringLiteral("ali"),
                                           .partyType = QStringLiteral("customer"),
                                           .direction = CashDirection::cashOut};
    ASSERT_TRUE(test::run(cash.updateCashEntry(edit))) << cash.errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(scalar("SELECT count(*) || '|' || CAST(max(amount) AS INTEGER) || '|' || max(created_at) FROM transactions WHERE id = 'till'"),
              "1|300|2026-01-04T09:00:00.000Z");
}

// A cash-book entry of a party tags it with the party's name as the file holds it, without
// making the ledger engine (which reads the whole book) or the party lists for it.
TEST_F(UnreadLedgerTest, ACashBookEntryNamesItsPartyFromTheFile)
{
    file().run("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('ali', ?, 'Ali Raza', '0300 1234567')", {m_business});
    file().run("INSERT INTO suppliers (id, business_id, name, phone_number) VALUES ('mills', ?, 'Punjab Mills', '0300 7654321')", {m_business});
    struct Row {
        const char* type;
        const char* party;
        const char* tag;
    };
    const Row rows[] = {
        {"customer", "ali", "[Party:customer:ali:Ali Raza]"},
        {"supplier", "mills", "[Party:supplier:mills:Punjab Mills]"},
        {"customer", "nobody", "[Party:customer:nobody:Customer]"},
    };
    auto& cash = cashEntryProvider();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.party);
        ASSERT_TRUE(test::run(cash.addCashEntry({.description = QStringLiteral("paid"), .direction = CashDirection::cashIn,
                                                 .partyId = QString::fromUtf8(r.party), .amount = Money::fromRupees(90),
                                                 .partyType = QString::fromUtf8(r.type)})));
        EXPECT_TRUE(scalar(QStringLiteral("SELECT description FROM cash_entries WHERE party_id = '%1'").arg(r.party)).contains(r.tag))
            << scalar(QStringLiteral("SELECT description FROM cash_entries WHERE party_id = '%1'").arg(r.party)).toStdString();
    }
    expectUnread(transactionsProvider());
}

} // namespace
} // namespace tv
