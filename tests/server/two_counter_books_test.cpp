// Two counters of one shop sell and keep their books offline, each a seeded mix of shop work
// through the real stores (cash, bank, credit and part-paid sales to walk-ins and to a customer,
// payment marks, a bill deleted and one deleted and put back, a receipt and a payment voucher, a
// cash-book entry, ledger entries with goods and the delete of one); then both come online, drain
// their queues and pull. Each counter's books agree with themselves, and both hold the same bills,
// vouchers, ledger and cash-book rows with the same amounts and show the same figures. A failing
// seed prints its steps.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/utils/text_values.h"
#include "features/banks/state/bank_notifier.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "features/vouchers/data/voucher_repository.h"
#include "support/ledger_listed.h"
#include "support/local_bills.h"
#include "support/book_rows.h"
#include "support/books_check.h"
#include "support/counter_sale.h"
#include "support/money_printer.h"
#include "support/queue_drain.h"
#include "support/two_counter_test.h"
#include "support/products_listed.h"

#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <set>

namespace tv {
namespace {

// One piece of a counter's day; each counter does every one, in an order its seed draws.
enum class ShopWork {
    cashSaleToAWalkIn,
    cashSaleToAli,
    bankSaleToAWalkIn,
    creditSaleToAli,
    partCashSaleToAli,
    partBankSaleToAli,
    markPaid,
    markUnpaid,
    deleteBill,
    deleteAndRestoreBill,
    receiptFromAli,
    paymentToMetro,
    cashBookEntry,
    entryWithGoods,
    entryWithGoodsDeleted,
};
// Taken from the last enumerator: entryWithGoodsDeleted is 14, so there are 15 kinds. A new kind
// has to go before it, or this line has to name the new last one, and it needs its own case in
// doWork, which otherwise does nothing and answers an empty step.
constexpr int kShopWorkKinds = int(ShopWork::entryWithGoodsDeleted) + 1;

// An entry typed into the cash book or a party's ledger, rather than made by a bill or a voucher.
bool isTyped(ShopWork w)
{
    // These three are left out of the day when workOffline is called without typed entries, which
    // leaves 12 of the 15 kinds.
    return w == ShopWork::cashBookEntry || w == ShopWork::entryWithGoods || w == ShopWork::entryWithGoodsDeleted;
}
// The books both counters hold alike, with the columns that name each row's party and source.
const std::vector<test::book_rows::Table> kSharedBooks{
    {"invoices", {{"status", false}, {"customer_id", false}, {"total_amount", true}, {"paid_amount", true}}},
    {"invoice_items", {{"product_id", false}, {"quantity", true}, {"total_price", true}}},
    {"transactions", {{"type", false}, {"sub_type", false}, {"customer_id", false}, {"supplier_id", false}, {"voucher_id", false}, {"amount", true}}},
    {"cash_entries", {{"direction", false}, {"party_type", false}, {"party_id", false}, {"voucher_id", false}, {"amount", true}}},
    {"stock_movements", {{"product_id", false}, {"direction", false}, {"reference_id", false}, {"quantity", true}}},
    {"vouchers", {{"voucher_type", false}, {"status", false}, {"party_id", false}, {"invoice_id", false}, {"total_amount", true}}},
    {"voucher_entries", {{"voucher_id", false}, {"account_id", false}, {"debit", true}, {"credit", true}}},
};

// A list as its lines, for GoogleTest to print.
std::string linesOf(const QStringList& lines)
{
    // An empty list gives an empty string, so the checks compare with "" and a failure prints the
    // offending lines themselves instead of a bare false.
    return lines.join('\n').toStdString();
}

// The fixture keeps one record for both counters: the two product ids, the ids of the bills that
// should still exist, and the steps taken so far. dayOnBothCounters makes each counter current in
// turn and lets workOffline run its steps through doWork; the helpers then act on whichever
// counter is current. The sale and delete helpers keep liveBills up to date, and the end of the
// day is measured against it, so a new kind of work that stores or deletes a bill must do the
// same.
class TwoCounterBooksTest : public test::TwoCounterTest, public ::testing::WithParamInterface<int> {
protected:
    // Counter A opens the shop with Ali, Metro Wholesale, the bank HBL and two products; B has
    // all of it before either goes offline.
    void SetUp() override
    {
        // The base decides whether there is a backend. Returning early here does not stop the test
        // body from running, so each test checks the harness again and skips itself.
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("two-counter-books", "Ali Traders");
        SyncEngine::instance().initialize();
        ASSERT_TRUE(storesLoaded());
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223", .openingBalance = test::rs(300)})));
        ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Metro Wholesale", .phone = "0423555111", .openingBalance = test::rs(700)})));
        ASSERT_TRUE(test::run(
            bankAccountsProvider().addBank({.accountNumber = "0012", .accountTitle = "Shop", .bankName = "HBL", .openingBalance = test::rs(5000)})));
        // The stock outlasts both days. A sale takes at most 3 of each product, and a counter
        // makes six sales, up to four more for marks and deletes, and two ledger entries of up to
        // 3: 36 at most, or 72 for two counters, below the 100 of Sugar.
        for (const auto& [name, stock] : {std::pair{"Chai", 200}, std::pair{"Sugar", 100}}) {
            ProductModel p = ProductNotifier::draft();
            p.name = name;
            p.sellingPrice = test::rs(50);
            p.stockQuantity = stock;
            ASSERT_TRUE(test::run(productsProvider().addProduct(p)));
        }
        // addProduct is only asked whether it succeeded, so the ids are looked up by name.
        // Whatever is not Chai is taken for Sugar, so a third product would need a lookup of its
        // own.
        for (const ProductModel& p : productsProvider().state().list())
            (p.name == "Chai" ? chai : sugar) = p.id;
        // B learns of the shop from the server alone, so nothing of A's may still be waiting when
        // B opens.
        ASSERT_TRUE(test::drainQueue()) << test::waitingChanges();

        openCounterB();
        SyncEngine::instance().initialize();
        test::run(SyncEngine::instance().syncAll(true));
        // Two products, one customer, one supplier and one bank make 5. The comparison is exact,
        // so anything added to the shop above has to be counted here as well.
        ASSERT_TRUE(test::waitUntil([] {
            return db().scalar("SELECT (SELECT count(*) FROM products) + (SELECT count(*) FROM customers) + (SELECT count(*) FROM suppliers) "
                               "+ (SELECT count(*) FROM bank_accounts)")
                       .toInt()
                   == 5;
        })) << "B never had the shop";
        reloadStores();
        ASSERT_TRUE(storesLoaded());
        // storesLoaded accepts a bank list that has finished loading but is empty, and
        // reloadStores does not load the banks again. Sales and vouchers take the first bank of
        // the list, so it must have one before the day starts.
        ASSERT_TRUE(test::waitUntil([] { return !bankAccountsProvider().state().listOrEmpty().isEmpty(); }));
    }

    // Looked up afresh on each call, so that it follows the counter made current last. A reference
    // kept across makeCurrent would go on reading the other counter's file.
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    static bool storesLoaded()
    {
        // A store that has finished with an empty list counts as loaded; this says that the stores
        // are ready, not that they hold the shop.
        return test::waitUntil([] {
            return !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading() && !bankAccountsProvider().state().isLoading()
                   && test::productsListed() && test::ledgerListed() && test::cashListed()
                   && invoicesProvider().state().loaded();
        });
    }
    static void reloadStores()
    {
        // The stores keep lists in memory, so rows that a pull has written to the database are
        // read in again here, one store after the other. Suppliers and banks are not among them:
        // the day's work adds none.
        test::run(customersProvider().loadCustomers());
        test::run(productsProvider().loadProducts());
        test::run(invoicesProvider().loadInvoices());
        test::run(transactionsProvider().loadTransactions());
        test::run(cashEntryProvider().loadEntries());
    }

    // The current counter's day: every kind of work once, in the seed's order; the books agree
    // after every step.
    void workOffline(const QString& counter, QRandomGenerator& random, bool withTypedEntries)
    {
        // The candidates are collected in enum order before the shuffle, so the same seed starts
        // from the same list each time.
        std::vector<ShopWork> day;
        for (int k = 0; k < kShopWorkKinds; ++k)
            if (withTypedEntries || !isTyped(ShopWork(k)))
                day.push_back(ShopWork(k));
        // The shuffle draws from the same generator as the amounts, so the seed fixes both. The
        // standard leaves open how std::shuffle uses its generator, so one seed may give another
        // order with another standard library.
        std::shuffle(day.begin(), day.end(), random);
        for (const ShopWork w : day) {
            const QString what = doWork(w, random);
            // Noted after the work is done, because only then are the ids and the outcome known. A
            // bill that aBillHere had to make first is therefore listed above the step that needed
            // it.
            steps << counter + ": " + what;
            // The helpers report through EXPECT, which does not stop them, so the day ends here at
            // the first failure. Going on would bury the step that failed under its consequences.
            if (::testing::Test::HasFailure())
                return;
            // A fault names the step that made it.
            const QStringList off = test::booksDisagreements(AppContext::current(), business);
            EXPECT_EQ(linesOf(off), "") << "after " << what.toStdString() << "\n" << linesOf(steps);
            if (!off.isEmpty())
                return;
        }
    }

    QString doWork(ShopWork w, QRandomGenerator& random)
    {
        // Only the partial tab reads the account handed to sale, so the cash account given with
        // the other tabs has no effect.
        switch (w) {
        case ShopWork::cashSaleToAWalkIn: return sale(PaymentTab::cash, false, PaymentChoice::kCashAccount, random);
        case ShopWork::cashSaleToAli: return sale(PaymentTab::cash, true, PaymentChoice::kCashAccount, random);
        case ShopWork::bankSaleToAWalkIn: return sale(PaymentTab::bank, false, PaymentChoice::kCashAccount, random);
        case ShopWork::creditSaleToAli: return sale(PaymentTab::credit, true, PaymentChoice::kCashAccount, random);
        case ShopWork::partCashSaleToAli: return sale(PaymentTab::partial, true, PaymentChoice::kCashAccount, random);
        case ShopWork::partBankSaleToAli: return sale(PaymentTab::partial, true, PaymentChoice::kBankAccount, random);
        case ShopWork::markPaid: return mark(QStringLiteral("paid"), random);
        case ShopWork::markUnpaid: return mark(QStringLiteral("unpaid"), random);
        case ShopWork::deleteBill: return deleteBill(false, random);
        case ShopWork::deleteAndRestoreBill: return deleteBill(true, random);
        case ShopWork::receiptFromAli: return voucher(VoucherType::receipt, random);
        case ShopWork::paymentToMetro: return voucher(VoucherType::payment, random);
        case ShopWork::cashBookEntry: return cashBookEntry(random);
        case ShopWork::entryWithGoods: return entryWithGoods(false, random);
        case ShopWork::entryWithGoodsDeleted: return entryWithGoods(true, random);
        }
        return {};
    }

    // A basket of Chai and Sugar at the seed's prices, paid on the tab, made the counter's way.
    QString sale(PaymentTab tab, bool toAli, const QString& partialAccount, QRandomGenerator& random)
    {
        CartState cart;
        qint64 total = 0;
        for (const auto& [id, name] : {std::pair{chai, "Chai"}, std::pair{sugar, "Sugar"}}) {
            // The quantity is drawn from 0 to 3. A zero drops the product only if the basket
            // already has a line; Chai comes first, so its zero becomes 1, while a zero for Sugar
            // leaves it out. The basket therefore has one or two lines and is never empty.
            const int quantity = int(random.bounded(4));
            if (quantity == 0 && !cart.lines.isEmpty())
                continue;
            CartLineItem l;
            l.lineKey = l.productId = id;
            l.name = QString::fromLatin1(name);
            l.quantity = std::max(quantity, 1);
            // Prices run from 20 to 79, whatever the product's own selling price is, so the total
            // is at least 20.
            const qint64 price = 20 + random.bounded(60);
            l.customUnitPrice = test::rs(price);
            total += qint64(l.quantity) * price;
            cart.lines.put(l);
        }
        PaymentChoice p;
        p.tab = tab;
        p.grandTotal = test::rs(total);
        // Half of the cash sales are paid exactly, the others with money up to the next hundred: a
        // total of 237 adds 100 - 37 = 63 and hands over 300. A total of 200 hands over 300 as
        // well, since its remainder is 0.
        if (tab == PaymentTab::cash)
            p.enteredAmount = QString::number(total + (random.bounded(2) ? 0 : 100 - total % 100));
        if (tab == PaymentTab::partial) {
            // Draws from 1 to total - 1, so a part payment is neither nothing nor the whole bill:
            // 1 to 236 for a total of 237. The total of at least 20 keeps the range from being
            // empty.
            p.partialAmount = QString::number(1 + random.bounded(total - 1));
            p.partialAccount = partialAccount;
        }
        // Ali is the only customer SetUp adds, so the first one listed is him.
        if (toAli)
            p.customer = customersProvider().state().listOrEmpty().first();
        // A bank is named only when money goes into it: on the bank tab, or for a part payment
        // into the bank account.
        if (tab == PaymentTab::bank || (tab == PaymentTab::partial && partialAccount == PaymentChoice::kBankAccount))
            p.bank = bankAccountsProvider().state().listOrEmpty().first();
        test::PreviewOfPayment preview(AppContext::current(), test::pushedBill(p, cart), cart);
        const bool saved = test::run(preview.saver->saveOnce());
        EXPECT_TRUE(saved) << preview.saver->lastError().toStdString();
        // The id is remembered only if the save went through, so that a refused bill is not
        // expected on the counters at the end of the day.
        const QString id = preview.state.draftInvoiceId;
        if (saved)
            liveBills.insert(id);
        // Indexed by the enumerator's value, so the names must stand in the order of PaymentTab.
        // They serve only the text of the step.
        const char* tabName[] = {"cash", "bank", "credit", "partial"};
        return QStringLiteral("sells %1 for %2 (%3%4%5, %6 paid now): %7")
            .arg(cart.lines.size())
            .arg(total)
            .arg(QString::fromLatin1(tabName[int(tab)]), tab == PaymentTab::partial ? " into " + partialAccount : QString(),
                 toAli ? QStringLiteral(" to Ali") : QString(), tab == PaymentTab::partial ? p.partialAmount : p.enteredAmount)
            .arg(saved ? id : QStringLiteral("not stored"));
    }

    // One of this counter's own live bills, or a cash sale made for the purpose.
    QString aBillHere(QRandomGenerator& random, bool ofAli)
    {
        // liveBills holds the bills of both counters, so it is crossed with those in the current
        // counter's own database; offline, B cannot pick a bill A has just made. Without ofAli any
        // live bill will do, Ali's included.
        QStringList here;
        for (const InvoiceModel& b : test::localBills())
            if (liveBills.count(b.id) && (!ofAli || b.customerId.value_or(QString()) == aliId()))
                here << b.id;
        if (here.isEmpty()) {
            // Ali's bill is made on credit and the walk-in's for cash. Once stored, its id is in
            // liveBills and the second look finds it.
            steps << "  (for it) " + sale(ofAli ? PaymentTab::credit : PaymentTab::cash, ofAli, PaymentChoice::kCashAccount, random);
            return aBillHere(random, ofAli);
        }
        return here[int(random.bounded(qsizetype(here.size())))];
    }
    // Needs a loaded customer list with Ali in it: both the first element and its id are taken
    // unchecked.
    static QString aliId() { return *customersProvider().state().listOrEmpty().first().id; }

    QString mark(const QString& status, QRandomGenerator& random)
    {
        // The bill may already have the status asked for, such as a cash sale marked paid, and the
        // call is expected to succeed then too.
        const QString id = aBillHere(random, random.bounded(2));
        const bool ok = test::run(invoicesProvider().updatePaymentStatus(id, status));
        EXPECT_TRUE(ok) << invoicesProvider().lastError().value_or("").toStdString();
        return QStringLiteral("marks %1 %2").arg(id, status);
    }

    QString deleteBill(bool restore, QRandomGenerator& random)
    {
        const QString id = aBillHere(random, random.bounded(2));
        // Read while the bill is still there: after a restore the number is the only thing that
        // ties the new row to the old one, since the id changes.
        const QString number = db().scalar("SELECT invoice_number FROM invoices WHERE id = ?", {id}).toString();
        const bool deleted = test::run(invoicesProvider().deleteInvoice(id));
        EXPECT_TRUE(deleted) << invoicesProvider().lastError().value_or("").toStdString();
        if (!deleted)
            return QStringLiteral("deletes %1: refused").arg(id);
        // The old id goes for good, even when the bill is about to be restored; the end of the day
        // then expects the new id and not this one.
        liveBills.erase(id);
        if (!restore)
            return QStringLiteral("deletes %1").arg(id);
        QString item;
        // The bin's list may follow the delete with a delay, so it is polled. A bin item has an id
        // of its own, and the bill is recognised by the id kept in its original data.
        EXPECT_TRUE(test::waitUntil([&] {
            for (const RecycleBinItem& i : recycleBinProvider().state().items)
                if (i.entityType == QLatin1String("invoice") && i.originalData.value("id").toString() == id)
                    item = i.id;
            return !item.isEmpty();
        })) << "the bin never listed the bill";
        const RecycleBinRestore back = test::run(recycleBinProvider().restoreItem(item));
        EXPECT_TRUE(back.restored) << back.reason.toStdString();
        // A bill put back comes back under an id of its own, with its number.
        const QString again = db().scalar("SELECT id FROM invoices WHERE business_id = ? AND invoice_number = ? AND id <> ?", {business, number, id}).toString();
        EXPECT_FALSE(again.isEmpty()) << "the bill is not back";
        if (back.restored)
            liveBills.insert(again);
        return QStringLiteral("deletes %1 and puts it back as %2").arg(id, again);
    }

    // Cash from Ali into the till, or the bank's money to Metro Wholesale.
    QString voucher(VoucherType type, QRandomGenerator& random)
    {
        const bool receipt = type == VoucherType::receipt;
        VoucherModel v;
        v.businessId = business;
        v.voucherType = type;
        v.voucherDate = QDateTime::currentDateTime();
        // From 50 to 449, in whole rupees.
        v.totalAmount = test::rs(50 + random.bounded(400));
        v.paymentMethod = receipt ? QStringLiteral("cash") : QStringLiteral("bank");
        const BankAccountModel hbl = bankAccountsProvider().state().listOrEmpty().first();
        // The method, the account and the party go together: a receipt is cash from the customer
        // into the till, a payment is bank money to the supplier. Changing one of them alone would
        // describe a movement the day does not mean to make.
        v.accountId = receipt ? VoucherModel::kCashInHand : hbl.idOrEmpty();
        v.accountName = receipt ? QStringLiteral("Cash in Hand") : hbl.bankName;
        v.partyType = receipt ? QStringLiteral("customer") : QStringLiteral("supplier");
        v.partyId = receipt ? aliId() : *suppliersProvider().state().listOrEmpty().first().id;
        v.partyName = receipt ? QStringLiteral("Ali") : QStringLiteral("Metro Wholesale");
        const VoucherSaveOutcome saved = test::run(VoucherRepository::instance().saveVoucher(v, true));
        EXPECT_TRUE(saved.ok()) << saved.error.toStdString();
        return QStringLiteral("%1 voucher of %2: %3")
            .arg(receipt ? "a receipt" : "a payment", QString::number(v.totalAmount.paisas() / 100), saved.ok() ? saved.voucher->id : saved.error);
    }

    QString cashBookEntry(QRandomGenerator& random)
    {
        const bool in = random.bounded(2);
        // From 10 to 209. The direction and the description below both follow the same draw, so
        // the text fits the way the money goes.
        const Money amount = test::rs(10 + random.bounded(200));
        const bool ok = test::run(cashEntryProvider().addCashEntry(
            {.description = in ? QStringLiteral("Old newspapers sold") : QStringLiteral("Tea for the staff"),
             .direction = in ? CashDirection::cashIn : CashDirection::cashOut,
             .amount = amount}));
        EXPECT_TRUE(ok) << cashEntryProvider().errorMessage().value_or("").toStdString();
        return QStringLiteral("enters %1 cash %2").arg(QString::number(amount.paisas() / 100), in ? "in" : "out");
    }

    // Goods given to Ali on credit from the ledger, as the entry form books them; deleted again
    // when asked.
    QString entryWithGoods(bool thenDelete, QRandomGenerator& random)
    {
        // Made up before anything is stored, because the stock movement must refer to the entry
        // and the entry must be stored under that same id. The delete below finds the entry by it
        // too.
        const QString id = newUuid();
        const double quantity = 1 + random.bounded(3);
        StockMovementRequest out{.direction = StockDirection::stockOut, .productId = random.bounded(2) ? chai : sugar, .quantity = quantity,
                                 .referenceType = StockReference::transaction, .referenceId = id};
        // Each unit is charged at 40, so 3 units make an entry of 120.
        TransactionNotifier::NewEntry e{.amount = test::rs(qint64(40 * quantity)), .customerId = aliId(), .customId = id,
                                        .subType = TransactionSubType::creditEntry};
        // The movement of the goods travels inside the entry, so that one call books both the debt
        // and the stock.
        e.alongside = productsProvider().bookingsOf({out});
        const bool added = test::run(transactionsProvider().addTransaction(e));
        EXPECT_TRUE(added) << transactionsProvider().lastError().value_or("").toStdString();
        QString what = QStringLiteral("gives Ali %1 of %2 on credit in the ledger: %3").arg(quantity).arg(out.productId, id);
        if (added && thenDelete) {
            EXPECT_TRUE(test::run(transactionsProvider().deleteTransaction(id))) << transactionsProvider().lastError().value_or("").toStdString();
            what += QStringLiteral(", and deletes it");
        }
        return what;
    }

    QStringList idsHere(const QString& table)
    {
        QStringList ids;
        // A row waiting for its delete to be sent is still in the table and must not count as
        // held. Without coalesce, a row with no sync status would drop out too, since comparing
        // NULL gives NULL.
        for (const QVariantMap& r : db().query(("SELECT id FROM " + table + " WHERE business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'").toUtf8(),
                                               {business}))
            ids << r.value("id").toString();
        return ids;
    }

    // Each counter works offline, then both drain their queues and pull, and are held to their
    // books and to each other's.
    void dayOnBothCounters(bool withTypedEntries)
    {
        // One generator serves both counters, so B's day continues from where A's draws ended. A
        // change in what A draws therefore changes B's day for the same seed.
        QRandomGenerator random{quint32(GetParam())};
        goOnline(false);
        for (const auto& [counter, name] : {std::pair{counterA, "A"}, std::pair{counterB.get(), "B"}}) {
            counter->makeCurrent();
            workOffline(QString::fromLatin1(name), random, withTypedEntries);
            // An ASSERT inside a helper leaves only that helper, so the failure is checked again
            // here before the other counter starts or anything is synced.
            ASSERT_FALSE(::testing::Test::HasFailure()) << linesOf(steps);
        }

        goOnline(true);
        // Twice round: the pull on A follows B's push only the second time.
        for (int round = 0; round < 2; ++round)
            for (AppContext* counter : {counterA, counterB.get()}) {
                counter->makeCurrent();
                // The counter's own changes go up before it pulls, and a sync still running is
                // waited out, so that the pull starts from a settled state.
                ASSERT_TRUE(test::drainQueue()) << test::waitingChanges();
                ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().status() != SyncStatus::syncing; }));
                test::run(SyncEngine::instance().pullRemoteChanges(business, true));
                reloadStores();
            }
        test::settle();

        const std::string day = linesOf(steps);
        const QStringList bills(liveBills.cbegin(), liveBills.cend());
        // A is visited first and its results are kept for B to be compared with, so the order of
        // the counters in the loop below matters.
        QStringList offOfA, figuresOfA;
        QList<QStringList> rowsOfA;
        for (const auto& [counter, name] : {std::pair{counterA, "A"}, std::pair{counterB.get(), "B"}}) {
            SCOPED_TRACE(std::string("counter ") + name);
            counter->makeCurrent();
            const QStringList off = test::booksDisagreements(*counter, business);
            EXPECT_EQ(linesOf(off), "") << day;
            // Agreement between the counters is not enough, since both could have lost the same
            // bill. Each is held to the list the test kept itself.
            EXPECT_EQ(test::book_rows::differences(idsHere("invoices"), bills), "") << "the bills are not those stored and not deleted\n" << day;
            const QStringList figures = test::booksFigures(*counter, business);
            if (counter == counterA) {
                offOfA = off;
                figuresOfA = figures;
            } else {
                EXPECT_EQ(linesOf(off), linesOf(offOfA)) << "B's books check is not A's\n" << day;
                EXPECT_EQ(linesOf(figures), linesOf(figuresOfA)) << "B shows other figures than A\n" << day;
            }
            for (size_t t = 0; t < kSharedBooks.size(); ++t) {
                const QStringList rows = test::book_rows::rowsOn(db(), kSharedBooks[t], business);
                // A's rows are appended table by table, so an index into rowsOfA is the same as
                // one into kSharedBooks.
                if (counter == counterA)
                    rowsOfA << rows;
                else
                    EXPECT_EQ(test::book_rows::differences(rows, rowsOfA[int(t)]), "") << kSharedBooks[t].first.toStdString() << " on B beside A\n" << day;
            }
        }
    }

    // The products' ids, not their names; they are the same on both counters.
    QString chai, sugar;
    // The bills stored and not deleted, on either counter.
    std::set<QString> liveBills;
    // Shared by both counters and in the order taken, each with the counter's letter in front; a
    // bill made only for a mark or a delete is indented without one.
    QStringList steps;
};

TEST_P(TwoCounterBooksTest, AfterADayOfflineOnEachCounterBothHoldTheSameBooksAndTheyAgree)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // Bills and vouchers only: 12 kinds of work on each counter.
    dayOnBothCounters(false);
}

TEST_P(TwoCounterBooksTest, EntriesTypedIntoTheCashBookAndTheLedgerReachBothCountersAlike)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // All 15 kinds; the longer list also changes the order and the amounts, so a seed does not
    // repeat the day it gives the test above.
    dayOnBothCounters(true);
}

// Each seed runs both tests, six runs in all. A seed added here becomes a fixed case of its own.
INSTANTIATE_TEST_SUITE_P(Seeds, TwoCounterBooksTest, ::testing::Values(20261219, 7, 31337));

} // namespace
} // namespace tv
