// Two counters of one shop adding and editing customers and suppliers; through the real backend
// both end with the same parties and the same balances.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/services/business_service.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "support/ledger_listed.h"
#include "support/two_counter_test.h"
#include "support/book_balances.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

// Plays two counters of one shop against the real backend and checks that parties, ledger entries
// and balances agree after edits, deletes and refusals. A change goes through a notifier into the
// counter's local database, SyncEngine pushes it, and the notifiers' load calls bring the
// backend's rows back. The helpers read the current AppContext, so a test switches counters with
// makeCurrent and then syncs before it compares. Direct SQL on the harness checks the backend's
// side or stands in for a change made elsewhere.
class PartyStoresSyncTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("parties", "Parties");
    }
    // Pushes this counter's waiting changes, then reloads every store from the backend.
    void syncHere()
    {
        // Pushing comes first so that the reload can already return this counter's own changes
        // along with the other counter's.
        test::run(SyncEngine::instance().pushPendingChanges());
        test::run(customersProvider().loadCustomers());
        test::run(suppliersProvider().loadSuppliers());
        test::run(transactionsProvider().loadTransactions());
        test::run(cashEntryProvider().loadEntries());
    }
    // Waits until this counter has nothing left to push.
    void drain()
    {
        test::run(SyncEngine::instance().pushPendingChanges());
        // Asking for a push does not by itself show that the queue is empty. Tests wait here
        // before they look at a row on the backend or change it there by SQL.
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));
    }
    // Gives the first value of the result as text, so a count is compared with "0" and not with a
    // number.
    static QString local(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    // Every entry of this counter as id|amount|sub type|notes|description, sorted.
    static QStringList entries()
    {
        QStringList out;
        // The ledger's list may still be filling after a load; reading it too early would compare
        // a partial list.
        test::waitUntil([] { return test::ledgerListed(); });
        // A missing note or description becomes "-", which keeps it apart from an empty one. The
        // rice entry, for example, reads as its id, then 300, its sub type, rice and the items
        // JSON.
        for (const TransactionModel& t : transactionsProvider().state().entries)
            out.append(t.id + "|" + QString::number(t.amount.toDouble()) + "|" + toStoredText(t.subType) + "|" + t.notes.value_or("-") + "|"
                       + t.description.value_or("-") + (t.isOpeningBalance ? "|opening" : ""));
        out.sort();
        return out;
    }
    static QStringList names()
    {
        QStringList out;
        // The prefix keeps a customer and a supplier of the same name apart, as in "c:Ali|Lahore"
        // and "s:Ali Traders|".
        for (const auto& c : customersProvider().state().listOrEmpty())
            out.append("c:" + c.name + "|" + c.address.value_or(""));
        for (const auto& s : suppliersProvider().state().listOrEmpty())
            out.append("s:" + s.name + "|" + s.address.value_or(""));
        out.sort();
        return out;
    }
    QString idOf(const QString& name)
    {
        // Customers are searched first, so a name used on both sides gives the customer's id. A
        // name that the current counter has not loaded gives an empty string.
        for (const auto& c : customersProvider().state().listOrEmpty())
            if (c.name == name)
                return *c.id;
        for (const auto& s : suppliersProvider().state().listOrEmpty())
            if (s.name == name)
                return *s.id;
        return {};
    }
};

TEST_F(PartyStoresSyncTest, TwoCountersConverge)
{
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "0300 1234567", .openingBalance = Money::fromRupees(500)})));
    ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Madina Traders", .phone = "042 35761234"})));
    syncHere();

    openCounterB();
    syncHere();
    EXPECT_EQ(names(), (QStringList{"c:Ali|", "s:Madina Traders|"}));
    const QString ali = idOf("Ali");
    ASSERT_FALSE(ali.isEmpty());
    EXPECT_EQ(test::bookBalance(PartyKind::customer, ali), Money::fromRupees(500)) << "the opening entry came along";

    // B edits Ali and records him as a supplier too (his mobile written another way); A edits
    // the supplier at the same time.
    ASSERT_TRUE(test::run(customersProvider().editCustomer({.id = ali, .name = "Ali", .phone = "0300 1234567", .address = "Lahore"})));
    // Both spellings end in 3001234567, and that number is what ties the new supplier to Ali, as
    // the names differ. He stays a separate record, with an id of his own.
    ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Ali Traders", .phone = "+92 300 1234567"})));
    syncHere();
    counterA->makeCurrent();
    // A has not yet pulled B's changes when it makes this edit, so the two counters really do work
    // from different states.
    ASSERT_TRUE(test::run(suppliersProvider().editSupplier({.id = idOf("Madina Traders"), .name = "Madina Traders", .phone = "042 35761234", .address = "Karachi"})));
    syncHere();
    // B last synced before A's edit was pushed, so it needs another round to receive Karachi.
    counterB->makeCurrent();
    syncHere();

    const QStringList expected{"c:Ali|Lahore", "s:Ali Traders|", "s:Madina Traders|Karachi"};
    EXPECT_EQ(names(), expected) << "counter B";
    // The balance is read while B is current; after the switch the same call would read A's book.
    const Money aliTradersB = test::bookBalance(PartyKind::supplier, idOf("Ali Traders"));
    counterA->makeCurrent();
    EXPECT_EQ(names(), expected) << "counter A";
    const Money aliTradersA = test::bookBalance(PartyKind::supplier, idOf("Ali Traders"));
    // The two sides count in opposite directions: the Rs 500 Ali owes as a customer is -500 on the
    // supplier side, where a positive balance is what the shop owes.
    EXPECT_EQ(aliTradersA, Money::fromRupees(-500)) << "Ali owes the shop, seen from his supplier side";
    EXPECT_EQ(aliTradersA, aliTradersB);
    // The shared phone number links the balances without merging the records: Ali remains one
    // customer, and Ali Traders stands beside Madina Traders as a supplier.
    EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE business_id = '" + business + "'"), "1");
    EXPECT_EQ(harness->sql("SELECT count(*) FROM suppliers WHERE business_id = '" + business + "'"), "2");
    EXPECT_EQ(harness->sql("SELECT count(*) FROM cash_entries WHERE business_id = '" + business + "'"), "0") << "an opening balance moved no cash";
}

TEST_F(PartyStoresSyncTest, TwoCountersAddEditAndDeleteEntriesAndConverge)
{
    // The items travel as JSON text in the entry's description; 2 at 150 gives the 300 the entry
    // is booked for.
    const QString items = QStringLiteral(R"([{"product_id":null,"name":"Rice","quantity":2,"rate":150,"total":300}])");
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "0300 1234567", .openingBalance = Money::fromRupees(500)})));
    const QString ali = idOf("Ali");
    auto& ledger = transactionsProvider();
    // The ids are chosen here so that the same entries can be found later on the backend and on
    // the other counter.
    const QString rice = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(test::run(ledger.addTransaction({.amount = Money::fromRupees(300), .customerId = ali, .notes = QStringLiteral("rice"),
                                                 .customId = rice, .subType = TransactionSubType::creditEntry, .description = items})));
    const QString paid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(test::run(ledger.addTransaction({.amount = Money::fromRupees(100), .customerId = ali, .customId = paid,
                                                 .subType = TransactionSubType::paymentReceived, .paymentMethod = LedgerPaymentMethod::bank})));
    drain();
    syncHere();
    // The push joins notes and description with " - " into the one column the backend has, and a
    // load has to split them again.
    EXPECT_EQ(harness->sql("SELECT notes FROM transactions WHERE id = '" + rice + "'"), "rice - " + items) << "the backend has no description";
    const QStringList first = entries();

    openCounterB();
    syncHere();
    EXPECT_EQ(entries(), first) << "notes and items apart again, the opening balance still marked";
    EXPECT_EQ(local("SELECT notes || '|' || description FROM transactions WHERE id = '" + rice + "'"), "rice|" + items);
    // 500 opening plus 300 for rice less the 100 paid leaves 700.
    EXPECT_EQ(test::bookBalance(PartyKind::customer, ali), Money::fromRupees(700));

    // B edits the rice entry twice and deletes the payment; every pull in between keeps the notes.
    for (const char* notes : {"rice bags", "rice, two bags"}) {
        auto& b = transactionsProvider();
        // Read afresh in each round, so the second edit starts from what the first one left after
        // its trip through the backend. The fields not being changed are handed back from it,
        // since the update carries a whole entry.
        const TransactionModel before = *b.storedEntry(rice);
        ASSERT_TRUE(test::run(b.updateTransaction({.id = rice, .amount = Money::fromRupees(350), .subType = before.subType,
                                                   .notes = QString::fromUtf8(notes), .date = before.transactionDate, .customerId = ali,
                                                   .description = before.description, .paymentMethod = before.paymentMethod})));
        drain();
        syncHere();
        // A further pull with nothing left to push must leave the text alone; splitting or joining
        // it once more would show up in the checks below.
        syncHere();
        EXPECT_EQ(b.storedEntry(rice)->notes, QString::fromUtf8(notes));
        EXPECT_EQ(b.storedEntry(rice)->description, items);
        EXPECT_EQ(local("SELECT notes || '|' || description FROM transactions WHERE id = '" + rice + "'"), QString::fromUtf8(notes) + "|" + items)
            << "the stored row too";
        // The items must appear once behind the new note. If an edit joined onto text that was
        // already joined, they would pile up here.
        EXPECT_EQ(harness->sql("SELECT notes FROM transactions WHERE id = '" + rice + "'"), QString::fromUtf8(notes) + " - " + items);
    }
    ASSERT_TRUE(test::run(transactionsProvider().deleteTransaction(paid)));
    drain();
    EXPECT_EQ(harness->sql("SELECT count(*) FROM transactions WHERE id = '" + paid + "'"), "0");
    syncHere();
    const QStringList onB = entries();
    const Money balanceB = test::bookBalance(PartyKind::customer, ali);
    // The rice now counts 350 and the payment of 100 is gone: 500 plus 350 is 850.
    EXPECT_EQ(balanceB, Money::fromRupees(850));

    counterA->makeCurrent();
    syncHere();
    syncHere();
    EXPECT_EQ(entries(), onB) << "counter A";
    EXPECT_EQ(test::bookBalance(PartyKind::customer, ali), balanceB);
    EXPECT_FALSE(transactionsProvider().storedEntry(paid));
    // The payment was deleted on B, so A must also hold no cash entry under its id after pulling.
    EXPECT_EQ(local("SELECT count(*) FROM cash_entries WHERE id = '" + paid + "'"), "0");
    EXPECT_EQ(local("SELECT payment_method FROM transactions WHERE id = '" + rice + "'"), "cash") << "kept on this counter";

    // A deletes the opening balance: both counters end without it and with a zero cached balance.
    QString opening;
    // The opening entry was made by addCustomer, so its id is not known here and has to be found
    // by its flag in the finished list.
    ASSERT_TRUE(test::waitUntil([] { return test::ledgerListed(); }));
    for (const TransactionModel& t : transactionsProvider().state().entries)
        if (t.isOpeningBalance)
            opening = t.id;
    ASSERT_FALSE(opening.isEmpty());
    ASSERT_TRUE(test::run(transactionsProvider().deleteTransaction(opening)));
    drain();
    // Zero although the rice entry still stands: this column does not include that entry, while
    // the book balance checked below does.
    EXPECT_EQ(harness->sql("SELECT cached_balance FROM customers WHERE id = '" + ali + "'").toDouble(), 0.0);
    counterB->makeCurrent();
    syncHere();
    EXPECT_FALSE(transactionsProvider().storedEntry(opening));
    // 850 less the opening 500 leaves just the rice entry's 350.
    EXPECT_EQ(test::bookBalance(PartyKind::customer, ali), Money::fromRupees(350));
}

TEST_F(PartyStoresSyncTest, LoadKeepsLocalChangesAndTakesTheBackendsOtherwise)
{
    auto& ledger = transactionsProvider();
    ASSERT_TRUE(test::run(ledger.addTransaction({.amount = Money::fromRupees(10), .customId = QStringLiteral("7d5e0c4a-3333-4a1b-9c0d-000000000001"),
                                                 .paymentMethod = LedgerPaymentMethod::bank})));
    ASSERT_TRUE(test::run(ledger.addTransaction({.amount = Money::fromRupees(20), .customId = QStringLiteral("7d5e0c4a-3333-4a1b-9c0d-000000000002"),
                                                 .paymentMethod = LedgerPaymentMethod::bank})));
    // Both entries must be on the backend first, or the UPDATE below would find no rows to move.
    drain();
    const QString changed = QStringLiteral("7d5e0c4a-3333-4a1b-9c0d-000000000001");
    const QString synced = QStringLiteral("7d5e0c4a-3333-4a1b-9c0d-000000000002");
    // The backend moves both; then a change here not pushed yet, and a picture only this counter
    // has. In this order a push that the counter's sync makes meanwhile still leaves 11 for the
    // changed entry, on both sides.
    harness->sql("UPDATE transactions SET amount = 99 WHERE id IN ('" + changed + "', '" + synced + "')");
    // Written straight into the table, past the notifier, with the status that marks a change
    // still to be pushed. That status decides the outcome: the entry goes from 10 to 99 on the
    // backend and to 11 here, and the load must keep 11.
    OfflineDatabase::instance().connection().run("UPDATE transactions SET amount = 11, _sync_status = 'pending_update' WHERE id = ?", {changed});
    // The sync status is left as it is, so this row does not count as changed here. The load must
    // take the backend's 99 in place of 20 and still not wipe the local picture path.
    OfflineDatabase::instance().connection().run("UPDATE transactions SET attachment_url = '/home/shop/bill.jpg' WHERE id = ?", {synced});
    test::run(ledger.loadTransactions());
    EXPECT_EQ(ledger.entry(changed)->amount, Money::fromRupees(11)) << "the local change wins";
    EXPECT_EQ(ledger.entry(synced)->amount, Money::fromRupees(99)) << "the backend wins";
    EXPECT_EQ(ledger.entry(synced)->attachmentUrl, "/home/shop/bill.jpg") << "with the picture only this counter has";
    EXPECT_EQ(ledger.entry(synced)->paymentMethod, LedgerPaymentMethod::bank);
}

TEST_F(PartyStoresSyncTest, ADeleteTheServerRefusesShowsTheEntryAgain)
{
    auto& ledger = transactionsProvider();
    const QString kept = QStringLiteral("7d5e0c4a-4444-4a1b-9c0d-000000000001");
    ASSERT_TRUE(test::run(ledger.addTransaction({.amount = Money::fromRupees(45), .customId = kept, .paymentMethod = LedgerPaymentMethod::bank})));
    drain();
    // The server refuses to delete this one row, as it would a row this account may not touch.
    harness->sql("CREATE OR REPLACE FUNCTION public.tv_test_keep_row() RETURNS trigger LANGUAGE plpgsql AS "
                 "$$BEGIN IF OLD.id = '" + kept + "' THEN RAISE EXCEPTION 'kept' USING ERRCODE = '42501'; END IF; RETURN OLD; END$$;"
                 "CREATE TRIGGER tv_test_keep_row BEFORE DELETE ON public.transactions FOR EACH ROW EXECUTE FUNCTION public.tv_test_keep_row();");
    // The delete succeeds here because it is first taken locally; the server's refusal arrives
    // later, with the push.
    ASSERT_TRUE(test::run(ledger.deleteTransaction(kept)));
    EXPECT_FALSE(ledger.storedEntry(kept)) << "gone at once";
    // Both conditions are needed: the entry has to be back in the ledger, and no longer marked as
    // waiting for its delete.
    EXPECT_TRUE(test::waitUntil([&] { return !ledger.isPendingDelete(kept) && ledger.storedEntry(kept).has_value(); })) << "shown again";
    EXPECT_EQ(ledger.lastError(), TransactionNotifier::kDeleteNotTaken);
    EXPECT_FALSE(ledger.isPendingDelete(kept));
    // The stored row has to return to "synced" as well; left as a pending delete, it would still
    // count as a change to push.
    EXPECT_EQ(local("SELECT _sync_status FROM transactions WHERE id = '" + kept + "'"), "synced");
    // The trigger depends on the function, so it has to be dropped first. Both go, so that later
    // deletes on this table run without them.
    harness->sql("DROP TRIGGER tv_test_keep_row ON public.transactions; DROP FUNCTION public.tv_test_keep_row();");
    EXPECT_EQ(harness->sql("SELECT count(*) FROM transactions WHERE id = '" + kept + "'"), "1");
}

// Another counter deleted the supplier while this one edited it offline: the late edit is dropped
// here and does not bring the supplier back on the server.
TEST_F(PartyStoresSyncTest, ALateEditOfARecordDeletedElsewhereDoesNotBringItBack)
{
    auto& suppliers = suppliersProvider();
    ASSERT_TRUE(test::run(suppliers.addSupplier({.name = "Madina Traders", .phone = "042 35761234"})));
    drain();
    const QString id = idOf("Madina Traders");
    ASSERT_FALSE(id.isEmpty());
    // Offline, the edit stays queued on this counter, which leaves time for the record to vanish
    // on the server before the edit is pushed.
    test::fakeConnectivity().set(false);
    ASSERT_TRUE(test::run(suppliers.editSupplier({.id = id, .name = "Madina Traders", .phone = "042 35761234", .address = "Karachi"})));
    harness->sql("DELETE FROM suppliers WHERE id = '" + id + "'");
    int told = 0;
    // The lambda holds a reference to a local variable, so the connection is cut again before the
    // test ends; SyncEngine outlives this scope.
    const auto connection = QObject::connect(&SyncEngine::instance(), &SyncEngine::deletedElsewhere, [&] { ++told; });
    test::fakeConnectivity().set(true);
    // The push has to run with the connection back, so the test waits for the service to notice
    // the change before draining.
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    drain();
    QObject::disconnect(connection);
    EXPECT_EQ(harness->sql("SELECT count(*) FROM suppliers WHERE id = '" + id + "'"), "0") << "the late edit did not recreate it";
    // The local row goes too. If it stayed, this counter would keep a supplier that the backend no
    // longer has.
    EXPECT_EQ(local("SELECT count(*) FROM suppliers WHERE id = '" + id + "'"), "0");
    // The list catches up with the deleted row in its own time, so this is polled and not checked
    // once.
    EXPECT_TRUE(test::waitUntil([&] { return idOf("Madina Traders").isEmpty(); })) << "the list lets it go";
    // One dropped record is announced once, even though a push may be started both by the
    // returning connection and by drain.
    EXPECT_EQ(told, 1);

    // A new supplier is taken as always.
    ASSERT_TRUE(test::run(suppliers.addSupplier({.name = "Ali Traders", .phone = "0300 1234567"})));
    drain();
    // The one row is Ali Traders; a count of two would mean that Madina Traders had come back with
    // this push.
    EXPECT_EQ(harness->sql("SELECT count(*) FROM suppliers WHERE business_id = '" + business + "'"), "1");
}

} // namespace
} // namespace tv
