// The books check on a small shop made through its own stores (a customer Ali, the bank HBL, 20
// Chai) and a cash sale of 2 Chai at 50 to a walk-in made the counter's way: it finds the books of
// that sale in agreement but for the one figure the home works out apart, and it names each fault
// written into the stored rows, with the amount it is off by.
#include "support/ledger_listed.h"
#include "support/books_check.h"
#include "support/counter_sale.h"
#include "support/test_app.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/banks/state/bank_notifier.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/vouchers/models/voucher_row_values.h"
#include "features/vouchers/models/voucher_type.h"

#include "core/utils/text_values.h"
#include "support/money_printer.h"
#include "support/products_listed.h"

#include <gmock/gmock.h>

#include <functional>

namespace tv {
namespace {

using ::testing::UnorderedElementsAreArray;

// Opens a small shop with known figures, then lets a test sell through the counter's path or write
// rows straight into the database. The expected amounts below depend on the opening figures set
// here.
class BooksCheckTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Set before the first write, so everything that follows is stored with no connection.
        test::fakeConnectivity().set(false);
        // Each store must have finished loading before it is added to, and the ids further down
        // are read from these same lists.
        ASSERT_TRUE(test::waitUntil([] {
            return !customersProvider().state().isLoading() && !bankAccountsProvider().state().isLoading() && test::productsListed()
                   && test::ledgerListed() && test::cashListed() && invoicesProvider().state().loaded();
        }));
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223"})));
        // The opening balance of 5000 is the figure the bank case comes back to: a stray 50 makes
        // its ledger show 5050.00.
        ASSERT_TRUE(test::run(
            bankAccountsProvider().addBank({.accountNumber = "0012", .accountTitle = "Shop", .bankName = "HBL", .openingBalance = test::rs(5000)})));
        ProductModel p = ProductNotifier::draft();
        p.name = "Chai";
        // Twenty in stock less the two sold leaves the 18 that the stock case expects from the
        // movements.
        p.stockQuantity = 20;
        ASSERT_TRUE(test::run(productsProvider().addProduct(p)));
        // SetUp adds one of each, so first() finds it. A failed add has already stopped the set-up
        // by an assertion.
        ali = *customersProvider().state().listOrEmpty().first().id;
        hbl = *bankAccountsProvider().state().listOrEmpty().first().id;
        chai = productsProvider().state().list().first().id;
        // Read back from a stored row, so the rows written by hand below carry the same business
        // id as those the stores wrote.
        business = db().scalar("SELECT business_id FROM customers WHERE id = ?", {ali}).toString();
        ASSERT_FALSE(business.isEmpty());
    }

    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    // One line of text for each disagreement; an empty list means that the books agree.
    QStringList check() { return test::booksDisagreements(context(), business); }

    // Two Chai at 50, paid in cash by no one in particular: the bill's id.
    QString sellToAWalkIn()
    {
        CartState cart;
        CartLineItem line;
        line.lineKey = line.productId = chai;
        line.name = "Chai";
        line.quantity = 2;
        // The product was added without setting a selling price, so the line brings its own: 2 at
        // 50 makes the 100 given as the grand total below.
        line.customUnitPrice = test::rs(50);
        cart.lines.put(line);
        PaymentChoice cash;
        cash.grandTotal = test::rs(100);
        // The amount is text, as typed, and equals the total, so there is no change to give.
        cash.enteredAmount = "100";
        test::PreviewOfPayment preview(context(), test::pushedBill(cash, cart), cart);
        // An expectation and not an assertion, because the fatal kind cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(test::run(preview.saver->saveOnce())) << preview.saver->lastError().toStdString();
        // The draft's id is also the id of the stored invoice, which the tests use to find its row
        // and its items.
        return preview.state.draftInvoiceId;
    }

    struct Line {
        QString account;
        // A side left as {} is zero, so each line fills just its debit or its credit.
        Money debit, credit;
    };
    // An approved journal voucher with these lines, written straight into the book.
    void journal(const QString& number, std::initializer_list<Line> lines)
    {
        // One id ties the voucher to all its entries.
        const QString id = newUuid();
        const QString date = voucher_rows::dateText(QDateTime::currentDateTime());
        db().run("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, status, total_amount) "
                 "VALUES (?, ?, ?, ?, ?, 'approved', 0)",
                 {id, business, number, voucher_type::name(VoucherType::journal), date});
        // The account id doubles as the account name. Nothing here requires debits to equal
        // credits, which lets a test write an unbalanced voucher.
        for (const Line& l : lines)
            db().run("INSERT INTO voucher_entries (id, voucher_id, business_id, account_id, account_name, account_type, debit, credit, entry_date) "
                     "VALUES (?, ?, ?, ?, ?, 'asset', ?, ?, ?)",
                     {newUuid(), id, business, l.account, l.account, l.debit.toDouble(), l.credit.toDouble(), date});
    }

    QString ali, hbl, chai, business;
};

TEST_F(BooksCheckTest, ACashSaleToAWalkInAgreesInEveryBook)
{
    // A clean start is checked first, so a disagreement after the sale can only come from the
    // sale.
    EXPECT_EQ(check(), QStringList()) << "a shop with a customer, a bank and a product opened";
    sellToAWalkIn();
    EXPECT_EQ(check(), QStringList());
}

TEST_F(BooksCheckTest, NamesEachFaultWrittenIntoTheBooksAndWhatItIsOffBy)
{
    const QString bill = sellToAWalkIn();
    const QString number = db().scalar("SELECT invoice_number FROM invoices WHERE id = ?", {bill}).toString();
    // What the check says before any fault. It is added to each case's lines, so a case lists only
    // what its own fault brings.
    const QStringList sale = check();
    struct Case {
        const char* fault;
        // Run later, inside the case's own transaction, and not while the table is being built.
        std::function<void()> write;
        QStringList lines;
    };
    // The amount off is the first figure less the second: stock 17 against 18 gives -1, debits 100
    // against credits 90 give 10, and 60 against a total of 100 gives -40.
    const Case cases[] = {
        {"an unbalanced voucher",
         [&] { journal("JV-T1", {{"office_expense", test::rs(100), {}}, {"sales", {}, test::rs(90)}}); },
         {"voucher JV-T1 (journal): debits 100.00, credits 90.00 (off by 10.00)"}},
        {"a stock figure off its movements", [&] { db().run("UPDATE products SET stock_quantity = 17 WHERE id = ?", {chai}); },
         {"product Chai: stock 17, its movements add up to 18 (off by -1)"}},
        {"a bill whose lines do not sum", [&] { db().run("UPDATE invoice_items SET total_price = 60 WHERE invoice_id = ?", {bill}); },
         // A line holds what it was charged, so the bill's subtotal is its lines': its figures no
         // longer reach its total, on the bill and on its receipt.
         {"bill " + number + ": subtotal 60.00 - discount 0.00 + tax 0.00 + charges 0.00 = 60.00, its total 100.00 (off by -40.00)",
          "bill " + number + " receipt: printed subtotal - discount + tax + charges - returns = 60.00, its printed total 100.00 (off by -40.00)"}},
        {"a party ledger off its account", [&] { journal("JV-T2", {{ali, test::rs(200), {}}, {"sales", {}, test::rs(200)}}); },
         {"customer Ali: the ledger shows receivable 0.00, the vouchers with its opening 0.00 200.00 (off by -200.00)",
          "home Total Receivable: shows 0.00, the parties' accounts in the vouchers add up to 200.00 (off by -200.00)"}},
        {"a till off the Cash account", [&] { db().run("DELETE FROM cash_entries WHERE business_id = ?", {business}); },
         {"cash in hand: the cash book shows 0.00, the Cash account in the vouchers 100.00 (off by -100.00)"}},
        {"a bank off its account",
         [&] {
             // Money into the bank with no voucher beside it: the bank's ledger rises by 50 to
             // 5050.00 while its account in the vouchers stays at 5000.00.
             db().run("INSERT INTO cash_entries (id, business_id, direction, amount, party_type, party_id, entry_date, created_at) "
                      "VALUES (?, ?, ?, 50, ?, ?, ?, ?)",
                      {newUuid(), business, toStoredText(CashDirection::cashIn), CashEntryModel::kBank, hbl,
                       QDateTime::currentDateTime().toString(Qt::ISODate), QDateTime::currentDateTime().toString(Qt::ISODate)});
         },
         {"bank HBL: the bank's ledger shows 5050.00, its account in the vouchers with its opening 5000.00 5000.00 (off by 50.00)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Nothing commits it, so the fault is undone at the end of the round. Without that the
        // faults would pile up and later cases would report earlier ones too.
        SqliteTransaction fault(db());
        c.write();
        // The order of the lines is left open, but the set must match exactly: an extra
        // disagreement fails the case just as a missing one does.
        EXPECT_THAT(check(), UnorderedElementsAreArray(sale + c.lines)) << check().join('\n').toStdString();
    }
}

} // namespace
} // namespace tv
