// A bill from each payment tab, the whole way into the shop's books: the payment screen's map,
// the router's page args, the preview's reading and sale, its one save through the real invoice
// store. Each tab moves the money where it belongs, once: however often and from how many places
// the bill is saved.
#include "features/pos/services/bill_lookup.h"
#include "features/pos/services/bill_preview_extra.h"
#include "features/pos/services/new_bill_draft.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/pos_shifts_notifier.h"

#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "support/local_bills.h"
#include "support/books_check.h"
#include "support/counter_sale.h"
#include "support/shop_books.h"
#include "support/money_printer.h"

namespace tv {
namespace {

using test::Books;

// What an action moved: each figure after less before.
Books booksMoved(const Books& before, const Books& after)
{
    // The values are positional and must follow the order of the fields of Books: customer,
    // supplier, Chai, Sugar, cash, bank. The expectations below rely on the same order, so a sale
    // of two Chai and three Sugar reads -2, -3 in the middle.
    return {after.customer - before.customer, after.supplier - before.supplier, after.chai - before.chai, after.sugar - before.sugar,
            after.cash - before.cash,         after.bank - before.bank};
}

using test::PreviewOfPayment;

// Lets a test start several saves without waiting for each in turn. The result stays empty until
// the save ends, which is what the test waits on; both references must outlive the coroutine.
QCoro::Task<> booksSaveInto(BillSaveOnce& once, std::optional<bool>& out)
{
    QCoro::Task<bool> saving = once.saveOnce();
    out = co_await saving;
}

// Whom the bill is made out to; choiceOf turns it into the first customer or supplier of the shop.
enum class BooksParty { none, customer, supplier };

// One payment and what it should do to the books. It is filled by position, and the tests that
// save a single kind of bill leave out the ledger at the end, which is then empty.
struct TabCase {
    const char* name;
    PaymentTab tab;
    BooksParty party;
    // Amounts as text, the way they are typed; empty means nothing was entered.
    const char* entered;
    const char* partialAmount;
    // Set in every case, but it chooses between till and bank only for a part payment.
    QString partialAccount;
    // What the sale of 160 moves, in rupees.
    qint64 customer, supplier, cash, bank;
    const char* status;
    qint64 paid;
    // The party's ledger entries the sale wrote: "type sub_type amount".
    QStringList ledger;
};

class BillPreviewBooksTest : public test::ShopBooksTest {
protected:
    void SetUp() override
    {
        ShopBooksTest::SetUp();
        // The tests save through the invoice provider and ask it for numbers, so its first load
        // has to be over before they begin.
        ASSERT_TRUE(test::waitUntil([] { return invoicesProvider().state().loaded(); }));
    }

    // Two Chai at 50 and three Sugar at 20: 160.
    CartState basket() const
    {
        CartState b;
        for (const auto& [id, name, quantity, price] : {std::tuple{chai, "Chai", 2.0, 50}, std::tuple{sugar, "Sugar", 3.0, 20}}) {
            CartLineItem l;
            // The product's id doubles as the line's key, which keeps the two products on lines of
            // their own.
            l.lineKey = id;
            l.productId = id;
            l.name = QString::fromLatin1(name);
            l.quantity = quantity;
            l.customUnitPrice = test::rs(price);
            b.lines.put(l);
        }
        return b;
    }
    // Builds what the payment screen would hand over for a case. The parties and the bank account
    // are the first ones in the shop's lists, so those lists must not be empty.
    PaymentChoice choiceOf(const TabCase& c) const
    {
        PaymentChoice p;
        p.tab = c.tab;
        // Has to equal the total of basket(), since the two are pushed together as one bill.
        p.grandTotal = test::rs(160);
        p.enteredAmount = QString::fromLatin1(c.entered);
        p.partialAmount = QString::fromLatin1(c.partialAmount);
        p.partialAccount = c.partialAccount;
        if (c.party == BooksParty::customer)
            p.customer = customersProvider().state().listOrEmpty().first();
        if (c.party == BooksParty::supplier)
            p.supplier = suppliersProvider().state().listOrEmpty().first();
        // A bank account is needed by the bank tab and by a part payment into the bank; the other
        // cases leave it unset.
        if (c.tab == PaymentTab::bank || c.partialAccount == PaymentChoice::kBankAccount)
            p.bank = bankAccountsProvider().state().listOrEmpty().first();
        return p;
    }
    // The preview lives on the heap, so its saver keeps its address while a detached save still
    // refers to it.
    std::unique_ptr<PreviewOfPayment> preview(const QVariantMap& pushed, const CartState& cart)
    {
        return std::make_unique<PreviewOfPayment>(context(), pushed, cart);
    }
    qint64 bills() { return count("SELECT count(*) FROM invoices WHERE business_id = ?", {business}); }
    // The parties' ledger entries other than those listed.
    QStringList ledgerEntriesBut(const QStringList& known, QStringList* ids = nullptr)
    {
        QStringList out;
        for (const QVariantMap& row : live("transactions")) {
            const QString id = row.value("id").toString();
            // Opening balances are not written by a sale, so they are left out along with the
            // entries already known.
            if (known.contains(id) || row.value("is_opening_balance").toInt() == 1)
                continue;
            // The caller may pass one list as both known and ids. The id is looked up before it is
            // added, so a new entry is still returned this time and skipped the next.
            if (ids)
                ids->append(id);
            // The amount is printed in its shortest form, so 160.0 becomes "160" and matches the
            // text in the cases.
            out << QStringLiteral("%1 %2 %3").arg(row.value("type").toString(), row.value("sub_type").toString()).arg(row.value("amount").toDouble());
        }
        return out;
    }
};

// All cases run in the same shop one after another, so nothing is compared with an absolute
// balance. Each case takes the books before its sale and checks only the difference.
TEST_F(BillPreviewBooksTest, EachTabPutsTheMoneyWhereItBelongsOnce)
{
    // The goods leave the shelf alike in every case; only the money differs. Part payment shows
    // the sum: the customer is charged 160 and credited 60, so he owes 100 while 60 goes to the
    // till or the bank.
    const TabCase cases[] = {
        {"cash with change: the till gets the bill's total, not what was handed over", PaymentTab::cash, BooksParty::none, "200", "",
         PaymentChoice::kCashAccount, 0, 0, 160, 0, "paid", 160, {}},
        {"a customer paying cash owes nothing", PaymentTab::cash, BooksParty::customer, "160", "", PaymentChoice::kCashAccount, 0, 0, 160, 0,
         "paid", 160, {}},
        {"into the bank: the bank once, the till nothing", PaymentTab::bank, BooksParty::none, "", "", PaymentChoice::kCashAccount, 0, 0, 0,
         160, "paid", 160, {}},
        {"on credit to a customer: the customer owes it, the till gets nothing", PaymentTab::credit, BooksParty::customer, "", "",
         PaymentChoice::kCashAccount, 160, 0, 0, 0, "unpaid", 0, {"credit credit_entry 160"}},
        {"on credit to a supplier: it comes off what the shop owes", PaymentTab::credit, BooksParty::supplier, "", "",
         PaymentChoice::kCashAccount, 0, -160, 0, 0, "unpaid", 0, {"debit debit_entry 160"}},
        {"part in cash: the till the part, the customer the bill less the part", PaymentTab::partial, BooksParty::customer, "", "60",
         PaymentChoice::kCashAccount, 100, 0, 60, 0, "partial", 60, {"credit credit_entry 160", "debit payment_received 60"}},
        {"part into the bank: the bank the part, the customer the rest", PaymentTab::partial, BooksParty::customer, "", "60",
         PaymentChoice::kBankAccount, 100, 0, 0, 60, "partial", 60, {"credit credit_entry 160", "debit payment_received 60"}},
    };
    // Collects the ledger entries of the earlier cases, so each case sees only its own.
    QStringList seen;
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Books before = books();
        const qint64 billsBefore = bills();
        const CartState cart = basket();
        auto p = preview(test::pushedBill(choiceOf(c), cart), cart);
        ASSERT_TRUE(test::run(p->saver->saveOnce())) << p->saver->lastError().toStdString();
        EXPECT_EQ(booksMoved(before, books()), (Books{test::rs(c.customer), test::rs(c.supplier), -2, -3, test::rs(c.cash), test::rs(c.bank)}));
        ASSERT_EQ(bills(), billsBefore + 1);
        EXPECT_EQ(ledgerEntriesBut(seen, &seen), c.ledger) << "the party's part booked once, as its own ledger books it";

        // The bill is stored under the id the preview drafted for it, so that id finds it whatever
        // number it got.
        const std::optional<InvoiceModel> stored = test::localBill(p->state.draftInvoiceId);
        ASSERT_TRUE(stored);
        EXPECT_EQ(toText(stored->status), c.status);
        EXPECT_EQ(stored->totalAmount, test::rs(160));
        EXPECT_EQ(stored->paidAmount, test::rs(c.paid));
        EXPECT_EQ(p->saver->storedBillNo(), stored->invoiceNumber);
        // The only case where more is handed over than the bill comes to: 200 less 160 leaves 40
        // in change, and the paid amount stays 160.
        if (c.tab == PaymentTab::cash && c.party == BooksParty::none) {
            EXPECT_EQ(stored->changeAmount, test::rs(40));
        }

        // Every later output finds the bill stored and books nothing more.
        ASSERT_TRUE(test::run(p->saver->saveOnce()));
        EXPECT_EQ(booksMoved(before, books()).cash, test::rs(c.cash));
        EXPECT_EQ(bills(), billsBefore + 1);
        EXPECT_TRUE(ledgerEntriesBut(seen).isEmpty());
    }
    expectEveryRowQueued();
}

// Takes the other way into the preview: a form filled line by line instead of a cart and a payment
// tab. Every bill is again 160, and the cases differ in method, customer and the amount received.
TEST_F(BillPreviewBooksTest, ABillWrittenByHandBooksItsMethodAndWhatWasReceived)
{
    struct FormCase {
        const char* name;
        const char* method;
        bool toAli;
        // Blank and "0" are different answers. Blank means paid in whole for cash and bank, while
        // "0" means nothing came in and leaves the bill unpaid.
        const char* received;
        // What the bill of 160 moves, in rupees.
        qint64 customer, cash, bank;
        const char* status;
        qint64 paid, change;
    };
    // A short payment is owed by someone only when the bill names a customer: 100 of 160 puts 60
    // on his account, while for a walk-in the customer balance does not move.
    const FormCase cases[] = {
        {"cash left blank: paid in whole", "Cash", false, "", 0, 160, 0, "paid", 160, 0},
        {"cash short from a walk-in: the till only what was taken", "Cash", false, "100", 0, 100, 0, "partial", 100, 0},
        {"cash short from a customer: he owes the rest", "Cash", true, "100", 60, 100, 0, "partial", 100, 0},
        {"cash over: the till the total, the rest handed back", "Cash", false, "200", 0, 160, 0, "paid", 160, 40},
        {"by bank: the chosen account, not the till", "Bank", false, "", 0, 0, 160, "paid", 160, 0},
        {"online short from a customer: the account the part, he the rest", "Online", true, "100", 60, 0, 100, "partial", 100, 0},
        {"on credit: the customer owes it all", "Credit", true, "", 160, 0, 0, "unpaid", 0, 0},
        {"cash of nothing from a customer: he owes it all, the till gets nothing", "Cash", true, "0", 160, 0, 0, "unpaid", 0, 0},
        {"by bank with nothing in: the account gets nothing", "Bank", false, "0", 0, 0, 0, "unpaid", 0, 0},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Books before = books();
        NewBillDraft form;
        form.appendItem(TransactionItem{.productId = chai, .name = "Chai", .quantity = 2, .rate = test::rs(50)});
        form.appendItem(TransactionItem{.productId = sugar, .name = "Sugar", .quantity = 3, .rate = test::rs(20)});
        if (c.toAli)
            form.setCustomer(customersProvider().state().listOrEmpty().first());
        form.setPaymentMethod(QString::fromLatin1(c.method));
        // Asked after the method is set, because the answer depends on it; the form gets a bank
        // account only when the money goes into one.
        if (form.paysIntoBank())
            form.setBank(bankAccountsProvider().state().listOrEmpty().first());
        form.setReceivedText(QString::fromLatin1(c.received));
        // A fresh number for each case, as the bills of the earlier ones are still in the shop.
        form.setBillNumber(test::run(invoicesProvider().nextBillNumber()));
        // The form must have no objection before its bill is handed to the preview.
        ASSERT_FALSE(form.refusal());
        // The cart is empty here, so the items reach the sale through the form's own map. The
        // stock figures below would stay at zero if they were lost on the way.
        auto p = preview(form.billPreviewExtra(), CartState{});
        ASSERT_TRUE(test::run(p->saver->saveOnce())) << p->saver->lastError().toStdString();

        EXPECT_EQ(booksMoved(before, books()), (Books{test::rs(c.customer), {}, -2, -3, test::rs(c.cash), test::rs(c.bank)}));
        const std::optional<InvoiceModel> stored = test::localBill(p->state.draftInvoiceId);
        ASSERT_TRUE(stored);
        EXPECT_EQ(toText(stored->status), c.status);
        EXPECT_EQ(stored->totalAmount, test::rs(160));
        EXPECT_EQ(stored->paidAmount, test::rs(c.paid));
        EXPECT_EQ(stored->changeAmount, test::rs(c.change));
        // Beyond the expected differences, the shop's books must agree among themselves after
        // every bill.
        EXPECT_EQ(test::booksDisagreements(context(), business), QStringList());
    }
    expectEveryRowQueued();
}

// Covers both ways of saving twice: two calls on one saver, and a second saver that knows the bill
// only by its id.
TEST_F(BillPreviewBooksTest, ABillSavedFromEveryWayAtOnceIsBookedOnce)
{
    const TabCase partial{"", PaymentTab::partial, BooksParty::customer, "", "60", PaymentChoice::kCashAccount, 100, 0, 60, 0, "partial", 60};
    const CartState cart = basket();
    const QVariantMap pushed = test::pushedBill(choiceOf(partial), cart);
    const Books before = books();

    // Print, DONE and a second preview over the same bill (its draft id) all at once.
    QVariantMap again = pushed;
    // Created before the second preview, which needs the draft id this one makes. Without that id
    // in the map the second preview would draft an id of its own and be a separate bill.
    auto first = preview(pushed, cart);
    again.insert(QStringLiteral("invoiceId"), first->state.draftInvoiceId);
    auto second = preview(again, cart);
    ASSERT_EQ(second->state.draftInvoiceId, first->state.draftInvoiceId);
    std::optional<bool> a, b, c;
    // All three are started before the test waits for any of them, so a save may find another one
    // still under way.
    startDetached(booksSaveInto(*first->saver, a));
    startDetached(booksSaveInto(*first->saver, b));
    startDetached(booksSaveInto(*second->saver, c));
    ASSERT_TRUE(test::waitUntil([&] { return a && b && c; }));
    // The calls that book nothing are answered with success too, since the bill is stored.
    EXPECT_TRUE(*a && *b && *c);
    // A save that comes after all the others have ended must not book again either.
    ASSERT_TRUE(test::run(second->saver->saveOnce()));

    EXPECT_EQ(bills(), 1);
    // The figures of a single sale: 160 less the 60 paid is owed, and the 60 is in the till. Any
    // save booked twice would double them.
    EXPECT_EQ(booksMoved(before, books()), (Books{test::rs(100), {}, -2, -3, test::rs(60), {}}));
    EXPECT_EQ(ledgerEntriesBut({}), (QStringList{"credit credit_entry 160", "debit payment_received 60"})) << "the bill and its payment once";
    EXPECT_EQ(count("SELECT count(*) FROM cash_entries WHERE business_id = ?", {business}), 1) << "the part paid once";
    EXPECT_EQ(count("SELECT count(*) FROM vouchers WHERE business_id = ? AND voucher_type = 'sales'", {business}), 1);
}

TEST_F(BillPreviewBooksTest, ABillTheDeviceMayNotStoreIsNeitherStoredNorReportedStored)
{
    context().service<DeviceSessionService>().setSession({{"role", "viewer"}, {"permission_level", 1}});
    // Confirms that this session really lacks the right to add, so the refusal below has the cause
    // the test is about.
    ASSERT_FALSE(context().service<DeviceSessionService>().canAdd());
    const TabCase cash{"", PaymentTab::cash, BooksParty::none, "160", "", PaymentChoice::kCashAccount, 0, 0, 160, 0, "paid", 160};
    const CartState cart = basket();
    const Books before = books();
    auto p = preview(test::pushedBill(choiceOf(cash), cart), cart);
    // The refusal comes back as false, with its reason in lastError, and the preview's state must
    // not be marked saved.
    EXPECT_FALSE(test::run(p->saver->saveOnce()));
    EXPECT_FALSE(p->saver->lastError().isEmpty()) << "the store's reason reaches the preview";
    EXPECT_EQ(p->saver->lastError(), invoicesProvider().lastError().value_or(QString()));
    EXPECT_FALSE(p->state.isSaved);
    EXPECT_FALSE(p->saver->storedBillNo());
    EXPECT_EQ(bills(), 0);
    // Compares the whole of the books, so goods taken from stock for a refused bill would show as
    // well as money.
    EXPECT_EQ(books(), before);
}

// The two bills are saved one after the other here, so the first number is already stored when the
// second bill asks for it.
TEST_F(BillPreviewBooksTest, ATakenNumberIsShownAsTheOneTheBillGot)
{
    const TabCase cash{"", PaymentTab::cash, BooksParty::none, "160", "", PaymentChoice::kCashAccount, 0, 0, 160, 0, "paid", 160};
    const CartState cart = basket();
    const QVariantMap pushed = test::pushedBill(choiceOf(cash), cart);
    auto first = preview(pushed, cart);
    ASSERT_TRUE(test::run(first->saver->saveOnce()));
    // A second bill pushed with the number the first one took.
    auto second = preview(pushed, cart);
    // The pushed map carries no invoice id, so each preview drafts its own. With equal ids the
    // second save would count as a repeat of the first and no number would clash.
    ASSERT_NE(second->state.draftInvoiceId, first->state.draftInvoiceId);
    ASSERT_TRUE(test::run(second->saver->saveOnce()));
    EXPECT_EQ(bills(), 2);
    const std::optional<InvoiceModel> stored = test::localBill(second->state.draftInvoiceId);
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->invoiceNumber, pushed.value("billNo").toString());
    // The preview has to report the number the bill was stored under, not the one it was pushed
    // with.
    EXPECT_EQ(second->saver->storedBillNo(), stored->invoiceNumber);
}

// Unlike the test before, both saves start before either is known to have finished, so neither
// bill's number can be taken as already stored.
TEST_F(BillPreviewBooksTest, TwoBillsUnderOneNumberAtOnceAreBothStored)
{
    const TabCase cash{"", PaymentTab::cash, BooksParty::none, "160", "", PaymentChoice::kCashAccount, 0, 0, 160, 0, "paid", 160};
    const CartState cart = basket();
    const QVariantMap pushed = test::pushedBill(choiceOf(cash), cart);
    const Books before = books();
    auto first = preview(pushed, cart);
    auto second = preview(pushed, cart);
    std::optional<bool> a, b;
    startDetached(booksSaveInto(*first->saver, a));
    startDetached(booksSaveInto(*second->saver, b));
    ASSERT_TRUE(test::waitUntil([&] { return a && b; }));
    ASSERT_TRUE(*a && *b);
    EXPECT_EQ(bills(), 2) << "neither bill is answered saved without being stored";
    // Both numbers must be present before the next line reads them.
    ASSERT_TRUE(first->saver->storedBillNo() && second->saver->storedBillNo());
    EXPECT_NE(*first->saver->storedBillNo(), *second->saver->storedBillNo());
    for (const auto* p : {first.get(), second.get()}) {
        const std::optional<InvoiceModel> stored = test::localBill(p->state.draftInvoiceId);
        ASSERT_TRUE(stored);
        EXPECT_EQ(p->saver->storedBillNo(), stored->invoiceNumber);
    }
    // Two bills of 160 in cash, each booked once.
    EXPECT_EQ(booksMoved(before, books()).cash, test::rs(320));
}

// Follows one bill through two shifts: the cashier is taken from the open shift while the bill is
// new, and from the stored bill once it exists.
TEST_F(BillPreviewBooksTest, ANewBillIsStoredWithTheCounterCashierAndAStoredOneShowsItsOwn)
{
    ASSERT_TRUE(test::run(posShiftsProvider().openShift("Asad", "Counter 1", test::rs(1000))));
    const TabCase cash{"", PaymentTab::cash, BooksParty::none, "160", "", PaymentChoice::kCashAccount, 0, 0, 160, 0, "paid", 160};
    const CartState cart = basket();
    auto p = preview(test::pushedBill(choiceOf(cash), cart), cart);
    // Asked before the save, when no stored bill could supply the name.
    EXPECT_EQ(resolveBillCashier(p->input, p->state, BillCashierSources::current(context())).name, "Asad") << "the open shift's cashier";
    ASSERT_TRUE(test::run(p->saver->saveOnce()));
    EXPECT_EQ(p->state.savedCashierName, "Asad");
    const std::optional<InvoiceModel> stored = test::localBill(p->state.draftInvoiceId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->cashierName, "Asad");

    // Reopened from the bill book after the shift changed hands: the bill's own cashier.
    ASSERT_TRUE(test::run(posShiftsProvider().closeShift(QString(), {}, test::rs(1160))));
    ASSERT_TRUE(test::run(posShiftsProvider().openShift("Sana", "Counter 1", test::rs(1000))));
    QVariantMap reopened = buildBillPreviewExtra(*stored);
    // With the name taken out of the map and Sana's shift now open, Asad can only come from the
    // stored bill.
    reopened.remove(QStringLiteral("cashierName"));
    auto again = preview(reopened, cart);
    EXPECT_TRUE(again->state.isSaved);
    // The preview reads the stored bill for it.
    BillCashierSources sources = BillCashierSources::current(context());
    // The lookup's answer is put among the sources by hand, in place of the preview's own read.
    sources.bills = {*test::run(bill_lookup::byId(context().scope(), stored->id))};
    EXPECT_EQ(resolveBillCashier(again->input, again->state, sources).name, "Asad");
    EXPECT_EQ(BillPreviewFigures::of(again->input, again->state).grandTotal, test::rs(160));
}

} // namespace
} // namespace tv
