// The party-ledger entries a counter's vouchers post reach another counter of the shop through the
// real backend, which keeps no payment method: the other counter does not take a credit sale's
// entry, or one paid through the bank, for money in its till, and the counter that made them keeps
// their methods.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "features/banks/state/bank_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "features/vouchers/data/voucher_repository.h"
#include "support/books_check.h"
#include "support/counter_sale.h"
#include "support/money_printer.h"
#include "support/queue_drain.h"
#include "support/two_counter_test.h"
#include "support/products_listed.h"

namespace tv {
namespace {

class PulledLedgerMethodTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("pulled-method", "Chai Corner");
        SyncEngine::instance().initialize();
        ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().isLoading() && !bankAccountsProvider().state().isLoading()
                                                && test::productsListed() && invoicesProvider().state().loaded(); }));
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223"})));
        ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Metro Wholesale", .phone = "0423555111"})));
        ASSERT_TRUE(test::run(
            bankAccountsProvider().addBank({.accountNumber = "0012", .accountTitle = "Shop", .bankName = "HBL", .openingBalance = test::rs(5000)})));
        ProductModel chai = ProductNotifier::draft();
        chai.name = "Chai";
        chai.stockQuantity = 20;
        ASSERT_TRUE(test::run(productsProvider().addProduct(chai)));
        product = productsProvider().state().list().first().id;
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }

    // Two Chai at 50 to Ali on the tab; paid in part into the bank when the tab is partial.
    void sellToAli(PaymentTab tab)
    {
        CartState cart;
        CartLineItem line;
        line.lineKey = line.productId = product;
        line.name = "Chai";
        line.quantity = 2;
        line.customUnitPrice = test::rs(50);
        cart.lines.put(line);
        PaymentChoice p;
        p.tab = tab;
        p.grandTotal = test::rs(100);
        p.customer = customersProvider().state().listOrEmpty().first();
        if (tab == PaymentTab::partial) {
            p.partialAmount = "40";
            p.partialAccount = PaymentChoice::kBankAccount;
            p.bank = bankAccountsProvider().state().listOrEmpty().first();
        }
        test::PreviewOfPayment preview(AppContext::current(), test::pushedBill(p, cart), cart);
        ASSERT_TRUE(test::run(preview.saver->saveOnce())) << preview.saver->lastError().toStdString();
    }
    // Money to Metro Wholesale out of the bank.
    void payMetroFromTheBank()
    {
        VoucherModel v;
        v.businessId = business;
        v.voucherType = VoucherType::payment;
        v.voucherDate = QDateTime::currentDateTime();
        v.totalAmount = test::rs(300);
        v.paymentMethod = "bank";
        const BankAccountModel hbl = bankAccountsProvider().state().listOrEmpty().first();
        v.accountId = hbl.idOrEmpty();
        v.accountName = hbl.bankName;
        v.partyType = "supplier";
        v.partyId = *suppliersProvider().state().listOrEmpty().first().id;
        v.partyName = "Metro Wholesale";
        const VoucherSaveOutcome saved = test::run(VoucherRepository::instance().saveVoucher(v, true));
        ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    }
    static QStringList methods()
    {
        QStringList out;
        for (const QVariantMap& r : db().query("SELECT id, payment_method FROM transactions ORDER BY id"))
            out << r.value("id").toString() + " " + r.value("payment_method").toString();
        return out;
    }

    QString product;
};

TEST_F(PulledLedgerMethodTest, AVouchersLedgerEntriesPulledByAnotherCounterAreNotTakenForTillMoney)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    sellToAli(PaymentTab::credit);
    sellToAli(PaymentTab::partial);
    payMetroFromTheBank();
    ASSERT_EQ(test::booksDisagreements(*counterA, business).join('\n').toStdString(), "");
    const QStringList figures = test::booksFigures(*counterA, business);
    const QStringList ownMethods = methods();
    ASSERT_TRUE(test::drainQueue()) << test::waitingChanges();

    openCounterB();
    SyncEngine::instance().initialize();
    test::run(SyncEngine::instance().syncAll(true));
    ASSERT_TRUE(test::waitUntil([&] { return db().scalar("SELECT count(*) FROM transactions").toInt() == ownMethods.size(); }))
        << "B never had the ledger";
    // The bills' lines come with the bill book's load.
    test::run(invoicesProvider().loadInvoices());
    ASSERT_TRUE(test::waitUntil([] { return db().scalar("SELECT count(*) FROM invoice_items").toInt() == 2; })) << "B never had the bills' lines";
    EXPECT_EQ(test::booksDisagreements(*counterB, business).join('\n').toStdString(), "");
    EXPECT_EQ(test::booksFigures(*counterB, business).join('\n').toStdString(), figures.join('\n').toStdString())
        << "B shows other figures than A";

    // A pulls its own entries back: each keeps the method it was written with.
    counterA->makeCurrent();
    test::run(SyncEngine::instance().pullRemoteChanges(business, true));
    EXPECT_EQ(methods(), ownMethods);
}

} // namespace
} // namespace tv
