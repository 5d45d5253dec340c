// Two counters of one shop keep vouchers while the connection is down: each saves a cash receipt,
// a credit sale of products and a bank payment; once both are online and synced, each register
// holds all six with their lines, and the books they posted into (party ledger, stock, the bank's
// cash-book rows) agree on both counters. A cancellation on one counter reaches the other at its
// next take-over, with the balances taken back.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/banks/state/bank_notifier.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "features/vouchers/data/voucher_repository.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"
#include "support/book_balances.h"

#include <QtCore/QSet>

namespace tv {
namespace {

using namespace std::chrono_literals;

// What both counters must agree on: the party balances by the ledger, the stock, the bank's
// cash-book rows (id, direction, amount).
struct Books {
    Money ali, bilal;
    double chai = 0, sugar = 0;
    QStringList bankRows;
    bool operator==(const Books&) const = default;
};

void PrintTo(const Books& b, std::ostream* out)
{
    *out << "{Ali ";
    tv::PrintTo(b.ali, out);
    *out << ", Bilal ";
    tv::PrintTo(b.bilal, out);
    *out << ", chai " << b.chai << ", sugar " << b.sugar << ", bank rows [" << b.bankRows.join(", ").toStdString() << "]}";
}

class VoucherTwoCounterTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("vouchers", "Green Mart");
    }

    static SqliteConnection& db() { return *test::run(OfflineDatabase::instance().database()); }
    static QString idOf(const char* table, const QString& nameColumn, const QString& name)
    {
        return db().scalar(QByteArray("SELECT id FROM ") + table + " WHERE " + nameColumn.toUtf8() + " = ? LIMIT 1", {name}).toString();
    }
    // Sends what the current counter holds and takes in what the backend has.
    void sync()
    {
        test::run(VoucherRepository::instance().flushMirrorRewrites());
        test::run(RetailCloudMirror::instance().flushUnsent());
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));
        test::run(SyncEngine::instance().pullRemoteChanges(business, true));
        test::run(customersProvider().loadCustomers());
        test::run(suppliersProvider().loadSuppliers());
        test::run(transactionsProvider().loadTransactions());
        test::run(cashEntryProvider().loadEntries());
        test::run(productsProvider().loadProducts());
    }
    // The register as after a restart: the other counters' vouchers taken over first.
    QList<VoucherModel> registerAfterRestart()
    {
        VoucherRepository::clearSessionCache();
        const auto listed = test::run(VoucherRepository::instance().getVouchers(business));
        EXPECT_TRUE(listed.ok()) << listed.error.toStdString();
        return listed.value.value_or(QList<VoucherModel>{});
    }
    void setOnline(bool online)
    {
        test::fakeConnectivity().set(online);
        ASSERT_TRUE(test::waitUntil([&] {
            return counterA->service<ConnectivityService>().isOnline() == online && counterB->service<ConnectivityService>().isOnline() == online;
        }));
    }

    // The three vouchers a counter keeps in a day (a cash receipt, a credit sale of two products, a
    // bank payment), its own narration on each.
    QList<VoucherModel> dayOf(const QString& counter) const
    {
        VoucherModel receipt;
        receipt.businessId = business;
        receipt.voucherType = VoucherType::receipt;
        receipt.partyType = "customer";
        receipt.partyId = ali;
        receipt.partyName = "Ali";
        receipt.accountId = "cash_in_hand";
        receipt.accountName = "Cash in Hand";
        receipt.narration = "Cash from Ali at " + counter;
        receipt.totalAmount = test::rs(300);
        receipt.paidAmount = test::rs(300);

        VoucherModel sale = receipt;
        sale.voucherType = VoucherType::sales;
        sale.paymentMethod = "credit";
        sale.accountId.reset();
        sale.accountName.reset();
        sale.narration = "Credit sale at " + counter;
        sale.totalAmount = test::rs(650);
        sale.paidAmount = test::rs(0);
        sale.remainingBalance = test::rs(650);
        VoucherItemModel chai, sugar;
        chai.productId = chaiId;
        chai.productName = "Chai Patti";
        chai.quantity = 5;
        chai.rate = test::rs(100);
        chai.totalAmount = test::rs(500);
        sugar.productId = sugarId;
        sugar.productName = "Sugar";
        sugar.quantity = 3;
        sugar.rate = test::rs(50);
        sugar.totalAmount = test::rs(150);
        sale.items = {chai, sugar};

        VoucherModel payment = receipt;
        payment.voucherType = VoucherType::payment;
        payment.partyType = "supplier";
        payment.partyId = bilal;
        payment.partyName = "Bilal Traders";
        payment.accountId = meezan;
        payment.accountName = "Meezan Bank";
        payment.paymentMethod = "bank";
        payment.narration = "Paid Bilal from " + counter;
        payment.totalAmount = test::rs(400);
        payment.paidAmount = test::rs(400);

        return {receipt, sale, payment};
    }
    QList<VoucherModel> save(const QList<VoucherModel>& vouchers, const QString& counter)
    {
        QList<VoucherModel> saved;
        for (const VoucherModel& v : vouchers) {
            const VoucherSaveOutcome out = test::run(VoucherRepository::instance().saveVoucher(v));
            EXPECT_TRUE(out.ok()) << counter.toStdString() << ": " << out.error.toStdString();
            if (out.ok())
                saved.append(*out.voucher);
        }
        return saved;
    }

    Books books()
    {
        Books out;
        out.ali = test::bookBalance(PartyKind::customer, ali);
        out.bilal = test::bookBalance(PartyKind::supplier, bilal);
        out.chai = db().scalar("SELECT stock_quantity FROM products WHERE id = ?", {chaiId}).toDouble();
        out.sugar = db().scalar("SELECT stock_quantity FROM products WHERE id = ?", {sugarId}).toDouble();
        for (const QVariantMap& r : db().query("SELECT id, direction, amount FROM cash_entries WHERE party_type = 'bank' AND party_id = ? "
                                               "AND coalesce(_sync_status, '') != 'pending_delete' ORDER BY id",
                                               {meezan}))
            out.bankRows << r.value("id").toString() + " " + r.value("direction").toString() + " " + r.value("amount").toString();
        return out;
    }
    // The shop's parties, bank and stock, made on counter A and synced to both.
    void openShopOnBothCounters()
    {
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "0300 1234567"})));
        ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Bilal Traders", .phone = "0321 7654321"})));
        ASSERT_TRUE(test::run(bankAccountsProvider().addBank({.accountNumber = "0101", .accountTitle = "Green Mart", .bankName = "Meezan Bank"})));
        for (const auto& [name, stock] : {std::pair{"Chai Patti", 50.0}, std::pair{"Sugar", 20.0}}) {
            ProductModel p = ProductNotifier::draft();
            p.name = name;
            p.sellingPrice = test::rs(100);
            p.stockQuantity = stock;
            ASSERT_TRUE(test::run(productsProvider().addProduct(p))) << name;
        }
        ali = idOf("customers", "name", "Ali");
        bilal = idOf("suppliers", "name", "Bilal Traders");
        meezan = idOf("bank_accounts", "bank_name", "Meezan Bank");
        chaiId = idOf("products", "name", "Chai Patti");
        sugarId = idOf("products", "name", "Sugar");
        ASSERT_FALSE(ali.isEmpty() || bilal.isEmpty() || meezan.isEmpty() || chaiId.isEmpty() || sugarId.isEmpty());
        sync();
        openCounterB();
        sync();
        ASSERT_EQ(db().scalar("SELECT stock_quantity FROM products WHERE id = ?", {chaiId}).toDouble(), 50.0);
    }

    QString ali, bilal, meezan, chaiId, sugarId;
};

TEST_F(VoucherTwoCounterTest, VouchersKeptOfflineOnTwoCountersMeetInBothRegistersAndBooks)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    openShopOnBothCounters();
    if (HasFatalFailure())
        return;

    // Both counters lose the connection and keep working.
    setOnline(false);
    counterA->makeCurrent();
    const QList<VoucherModel> onA = save(dayOf("counter A"), "counter A");
    counterB->makeCurrent();
    const QList<VoucherModel> onB = save(dayOf("counter B"), "counter B");
    ASSERT_EQ(onA.size(), 3);
    ASSERT_EQ(onB.size(), 3);
    QSet<QString> numbers;
    for (const VoucherModel& v : onA + onB)
        numbers.insert(v.voucherNumber);
    EXPECT_EQ(numbers.size(), 6) << "each counter numbers its own vouchers";

    setOnline(true);
    for (AppContext* counter : {counterA, counterB.get()}) {
        counter->makeCurrent();
        sync();
    }
    // A synced before B's vouchers reached the backend: a second round brings them.
    counterA->makeCurrent();
    sync();

    // Six vouchers with their lines in both registers.
    for (AppContext* counter : {counterA, counterB.get()}) {
        counter->makeCurrent();
        const QList<VoucherModel> listed = registerAfterRestart();
        const char* who = counter == counterA ? "counter A" : "counter B";
        ASSERT_EQ(listed.size(), 6) << who;
        for (const VoucherModel& saved : onA + onB) {
            const auto found = std::find_if(listed.cbegin(), listed.cend(), [&](const VoucherModel& v) { return v.id == saved.id; });
            ASSERT_NE(found, listed.cend()) << who << " lacks " << saved.voucherNumber.toStdString();
            EXPECT_EQ(found->voucherNumber, saved.voucherNumber) << who;
            EXPECT_EQ(found->items.size(), saved.items.size()) << who << " " << saved.voucherNumber.toStdString();
            EXPECT_EQ(found->entries.size(), saved.entries.size()) << who << " " << saved.voucherNumber.toStdString();
            EXPECT_TRUE(found->isApproved()) << who;
        }
    }

    // The postings of both counters reached the other one through the sync.
    counterA->makeCurrent();
    const Books onCounterA = books();
    counterB->makeCurrent();
    const Books onCounterB = books();
    EXPECT_EQ(onCounterA, onCounterB);
    EXPECT_EQ(onCounterA.ali, test::rs(2 * (650 - 300)));
    EXPECT_EQ(onCounterA.bilal.abs(), test::rs(800));
    EXPECT_EQ(onCounterA.chai, 50.0 - 10);
    EXPECT_EQ(onCounterA.sugar, 20.0 - 6);
    EXPECT_EQ(onCounterA.bankRows.size(), 2);

    // Counter A cancels the sale counter B made; B sees it after its next take-over.
    counterA->makeCurrent();
    const VoucherModel saleOfB = onB.at(1);
    const VoucherCancelOutcome cancelled = test::run(VoucherRepository::instance().cancelOrReverseVoucher(saleOfB.id, business, "Goods returned"));
    ASSERT_TRUE(cancelled.ok()) << cancelled.error.toStdString();
    sync();
    const Books afterCancelOnA = books();
    EXPECT_EQ(afterCancelOnA.ali, test::rs(2 * (650 - 300) - 650));
    EXPECT_EQ(afterCancelOnA.chai, 50.0 - 5);
    EXPECT_EQ(afterCancelOnA.sugar, 20.0 - 3);

    // B keeps selling before its restart: its rewrite of the document must keep A's cancellation.
    counterB->makeCurrent();
    sync();
    VoucherModel later = onB.at(0);
    later.id.clear();
    later.voucherNumber.clear();
    later.auditLogs.clear();
    later.entries.clear();
    later.narration = "Later cash from Ali at counter B";
    later.totalAmount = test::rs(50);
    later.paidAmount = test::rs(50);
    ASSERT_TRUE(test::run(VoucherRepository::instance().saveVoucher(later)).ok());
    sync();
    const QList<VoucherModel> onBAfter = registerAfterRestart();
    const auto sale = std::find_if(onBAfter.cbegin(), onBAfter.cend(), [&](const VoucherModel& v) { return v.id == saleOfB.id; });
    ASSERT_NE(sale, onBAfter.cend());
    EXPECT_TRUE(sale->isCancelled()) << sale->status.toStdString();
    EXPECT_EQ(sale->cancelledReason.value_or(""), "Goods returned");
    EXPECT_EQ(onBAfter.size(), 7);
    const Books afterCancelOnB = books();
    EXPECT_EQ(afterCancelOnB.ali, afterCancelOnA.ali - test::rs(50));
    EXPECT_EQ(afterCancelOnB.chai, afterCancelOnA.chai);
    EXPECT_EQ(afterCancelOnB.sugar, afterCancelOnA.sugar);
    EXPECT_EQ(afterCancelOnB.bankRows, afterCancelOnA.bankRows);

    // And A, after its own restart, still shows the sale cancelled beside B's later receipt.
    counterA->makeCurrent();
    sync();
    const QList<VoucherModel> onAAfter = registerAfterRestart();
    EXPECT_EQ(onAAfter.size(), 7);
    const auto saleOnA = std::find_if(onAAfter.cbegin(), onAAfter.cend(), [&](const VoucherModel& v) { return v.id == saleOfB.id; });
    ASSERT_NE(saleOnA, onAAfter.cend());
    EXPECT_TRUE(saleOnA->isCancelled()) << saleOnA->status.toStdString();
    EXPECT_EQ(books(), afterCancelOnB) << "counter A after its restart";
}

TEST_F(VoucherTwoCounterTest, AVoucherCancelledBeforeItsPostingsArrivedIsTakenBackOnBothCounters)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    openShopOnBothCounters();
    if (HasFatalFailure())
        return;
    counterA->makeCurrent();
    const Books before = books();

    // B sells on credit while offline and sends it all once online.
    setOnline(false);
    counterB->makeCurrent();
    const QList<VoucherModel> saved = save({dayOf("counter B").at(1)}, "counter B");
    ASSERT_EQ(saved.size(), 1);
    const VoucherModel sale = saved.first();
    setOnline(true);
    sync();

    // A's register takes the sale over before A's pull has brought the sale's postings in, and
    // A cancels it there and then.
    counterA->makeCurrent();
    const QList<VoucherModel> listed = registerAfterRestart();
    ASSERT_TRUE(std::any_of(listed.cbegin(), listed.cend(), [&](const VoucherModel& v) { return v.id == sale.id; }));
    const bool postingsHereYet = db().scalar("SELECT COUNT(*) FROM stock_movements WHERE reference_id = ?", {sale.id}).toLongLong() > 0;
    ASSERT_TRUE(test::run(VoucherRepository::instance().cancelOrReverseVoucher(sale.id, business, "Entered twice")).ok());
    sync();
    const Books onA = books();
    EXPECT_EQ(onA, before) << "counter A; the sale's postings were here before the cancel: " << (postingsHereYet ? "yes" : "no");

    counterB->makeCurrent();
    sync();
    const QList<VoucherModel> onB = registerAfterRestart();
    const auto cancelled = std::find_if(onB.cbegin(), onB.cend(), [&](const VoucherModel& v) { return v.id == sale.id; });
    ASSERT_NE(cancelled, onB.cend());
    EXPECT_TRUE(cancelled->isCancelled());
    sync();
    EXPECT_EQ(books(), before) << "counter B";
    counterA->makeCurrent();
    sync();
    EXPECT_EQ(books(), before) << "counter A";
}

} // namespace
} // namespace tv
