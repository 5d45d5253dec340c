// Each way money moves, through the store and path its screen uses, against what it does to the
// cash in hand (the till's rows), to the bank's balance (its rows by the bank row rule), to the
// party's balance and to the stock; and what its delete or cancel puts back.
#include "features/cashbook/data/bank_row_rule.h"
#include "features/cashbook/data/till_rows.h"
#include "features/vouchers/data/voucher_repository.h"
#include "support/books_check.h"
#include "support/shop_bills.h"

#include "core/utils/clock.h"
#include "core/utils/text_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tv {
namespace {

using test::rs;

// Measures what each movement of money or goods does by reading the same five figures before it,
// after it and after its undo. This type holds such a reading and also the difference between two
// readings. Each builder of the fixture carries out one action through a provider or the voucher
// repository and hands back a function that undoes it, so one loop can treat every kind of action
// alike. The cases run in order on one database, each starting from what the last undo left. The
// books are checked as a whole at the end.
struct Moved {
    Money cash;
    Money bank;
    Money customer;
    Money supplier;
    double chai = 0;
    bool operator==(const Moved&) const = default;
};

// GoogleTest finds this by argument type and uses it in failure messages. Doubles are good enough
// here, since the comparison itself works on the Money values.
void PrintTo(const Moved& m, std::ostream* out)
{
    *out << "{cash " << m.cash.toDouble() << ", bank " << m.bank.toDouble() << ", customer " << m.customer.toDouble() << ", supplier "
         << m.supplier.toDouble() << ", chai " << m.chai << "}";
}

class TillActionsTest : public test::ShopBillsTest {
protected:
    // Everything is read anew on each call, so two readings can be compared without one changing
    // the other.
    Moved figures()
    {
        const test::Books b = books();
        Moved m;
        // The till is asked for its figures on today's local date, so the cash part depends on the
        // clock.
        m.cash = till_rows::figures(db(), business, Clock::instance().now().toLocalTime().date()).cashInHand;
        // The bank's figure is its stored balance plus the signed sum of the cash rows that the
        // bank row rule ties to it, leaving out rows waiting to be deleted. Each amount is rounded
        // to whole paisas before summing, so the sum is done in integers: a cash_in of 450 adds
        // 45000. A missing account or an empty sum counts as zero.
        m.bank = Money::fromPaisas(db().scalar("SELECT CAST(ROUND(coalesce((SELECT cached_balance FROM bank_accounts WHERE id = ?1), 0) * 100) AS INTEGER) + "
                                               "coalesce((SELECT sum(CASE WHEN e.direction = 'cash_in' THEN 1 ELSE -1 END * CAST(ROUND(e.amount * 100) AS "
                                               "INTEGER)) FROM cash_entries e WHERE coalesce(e._sync_status, '') <> 'pending_delete' AND " +
                                                   bank_row_rule::bankIdOf() + " = ?1), 0)",
                                               {hbl})
                                       .toLongLong());
        m.customer = b.customer;
        m.supplier = b.supplier;
        m.chai = b.chai;
        return m;
    }
    static Moved minus(const Moved& a, const Moved& b)
    {
        // The later reading goes first, so a negative field means that figure went down.
        return {a.cash - b.cash, a.bank - b.bank, a.customer - b.customer, a.supplier - b.supplier, a.chai - b.chai};
    }

    // A cash-page entry; its delete.
    std::function<bool()> cashPage(CashDirection direction, qint64 rupees, std::optional<QString> type = {}, std::optional<QString> party = {})
    {
        // The id is chosen here, not left to the store, so that the undo can name the entry. The
        // undo keeps its own copy of the id and stays usable after this method returns.
        const QString id = newUuid();
        EXPECT_TRUE(test::run(cashEntryProvider().addCashEntry({.category = {}, .direction = direction, .partyId = party, .amount = rs(rupees),
                                                                  .partyType = type, .id = id, .throughTill = true})))
            << cashEntryProvider().errorMessage().value_or(QString()).toStdString();
        return [id] { return test::run(cashEntryProvider().deleteEntry(id)); };
    }
    // A bank account's own movement, as the bank's screen writes it; its delete.
    std::function<bool()> bankOwn(CashDirection direction, qint64 rupees)
    {
        // The account itself is the party and throughTill is not set, unlike in cashPage. That is
        // why the case built on this expects the bank to move and the cash in hand to stay.
        const QString id = newUuid();
        EXPECT_TRUE(test::run(cashEntryProvider().addCashEntry({.category = QStringLiteral("Deposit"), .direction = direction, .partyId = hbl,
                                                                  .amount = rs(rupees), .partyType = CashEntryModel::kBank, .id = id})));
        return [id] { return test::run(cashEntryProvider().deleteEntry(id)); };
    }
    // A ledger entry typed in by hand; its delete.
    std::function<bool()> ledgerEntry(qint64 rupees, TransactionSubType subType, LedgerPaymentMethod method, bool customer)
    {
        // Just one of customer and supplier is filled in, by the flag. No bank account is named,
        // whatever the payment method, and the cases for bank, cheque and online expect no change
        // in the bank's figure.
        const QString id = newUuid();
        EXPECT_TRUE(test::run(transactionsProvider().addTransaction({.amount = rs(rupees),
                                                                     .customerId = customer ? std::optional(ali) : std::nullopt,
                                                                     .supplierId = customer ? std::nullopt : std::optional(metro),
                                                                     .customId = id,
                                                                     .subType = subType,
                                                                     .paymentMethod = method})));
        return [id] { return test::run(transactionsProvider().deleteTransaction(id)); };
    }
    // A bill of two Chai at 50 each: paid in cash, or to Ali with `paid` of it in cash.
    std::function<bool()> sale(std::optional<qint64> paid = {})
    {
        NewSale s;
        s.items = {line(chai, 2, 500)};
        s.subtotal = rs(1000);
        s.totalAmount = rs(1000);
        // With a part payment the bill needs a customer to owe the rest: 400 paid of 1000 leaves
        // 600 on Ali's balance. Without one the bill names no customer and counts as paid in full,
        // so only cash and stock move.
        if (paid) {
            s.customerId = ali;
            s.paidAmount = rs(*paid);
            s.remainingBalance = rs(1000 - *paid);
            s.status = QStringLiteral("partial");
        } else {
            s.paidAmount = s.totalAmount;
        }
        EXPECT_TRUE(test::run(invoicesProvider().createInvoice(s)));
        // Read now, not inside the undo, so the undo keeps this bill's id even if another bill is
        // saved in between. It is empty when nothing was saved.
        const QString id = invoicesProvider().lastSaved() ? invoicesProvider().lastSaved()->id : QString();
        // Captures the fixture by pointer, so the undo must be called while the test is still
        // running.
        return [this, id] { return deleteBill(id); };
    }
    // The cash sale of sale(), then `units` of its Chai given back on the return sheet and
    // refunded in cash; the bill's delete.
    std::function<bool()> saleGivenBack(int units)
    {
        // sale() has to come first, because the return is made against the bill it has just saved.
        // The undo is the sale's own: deleting the bill must also take back the return and its
        // refund. With one unit returned the case stands at 1000 - 500 = 500 in cash and -2 + 1 =
        // -1 in stock, and the delete must bring both to zero.
        const std::function<bool()> undo = sale();
        const std::optional<InvoiceModel> bill = invoicesProvider().lastSaved();
        // The check on `bill` comes first, so a sale that was not saved fails here without reading
        // an empty optional.
        EXPECT_TRUE(bill && giveBack(bill->id, 0, units));
        return undo;
    }
    // A voucher saved and approved; its cancel. `paid`: of a purchase or a sales return, the part
    // paid (or refunded) at once; all of it unless given.
    std::function<bool()> voucher(VoucherType type, bool bank, qint64 rupees, std::optional<QString> partyType = {},
                                  std::optional<qint64> paid = {})
    {
        VoucherModel v;
        v.businessId = business;
        v.voucherType = type;
        v.voucherDate = Clock::instance().now();
        v.narration = QStringLiteral("Counter");
        v.totalAmount = rs(rupees);
        // Payment method and account are both set from the same flag and must agree: the bank goes
        // with the account hbl, cash with the cash-in-hand account.
        v.paymentMethod = bank ? QStringLiteral("bank") : QStringLiteral("cash");
        v.accountId = bank ? hbl : VoucherModel::kCashInHand;
        v.accountName = bank ? QStringLiteral("HBL") : QStringLiteral("Cash in Hand");
        // When no party type is given none of the branches match and the party fields stay unset,
        // as in the expense, payroll and income cases.
        if (partyType == QStringLiteral("customer"))
            v.partyType = partyType, v.partyId = ali, v.partyName = QStringLiteral("Ali");
        else if (partyType == QStringLiteral("supplier"))
            v.partyType = partyType, v.partyId = metro, v.partyName = QStringLiteral("Metro Wholesale");
        else if (partyType == QStringLiteral("bank"))
            v.partyType = partyType, v.partyId = hbl, v.partyName = QStringLiteral("HBL");
        // Only these two types have a paid part set. A sales return of 200 with 150 refunded takes
        // 150 from the cash and 50 off the customer's balance; a purchase paid in full leaves the
        // supplier's balance as it was.
        if (type == VoucherType::purchase || type == VoucherType::salesReturn)
            v.paidAmount = paid ? rs(*paid) : v.totalAmount;
        const VoucherSaveOutcome saved = test::run(context().service<VoucherRepository>().saveVoucher(v, true));
        EXPECT_TRUE(saved.ok()) << saved.error.toStdString();
        // A failed save has no voucher to read, so the id is left empty. The failure has already
        // been reported with its error text.
        const QString id = saved.ok() ? saved.voucher->id : QString();
        return [this, id] { return test::run(context().service<VoucherRepository>().cancelOrReverseVoucher(id, business, "Entered twice")).ok(); };
    }
};

TEST_F(TillActionsTest, EachMovementCountsOnceAndItsUndoPutsEverythingBack)
{
    using D = CashDirection;
    using M = LedgerPaymentMethod;
    using S = TransactionSubType;
    // `act` is a function that returns the undo. The wrapping matters: building the table must not
    // carry anything out, or every action would run before the first reading is taken.
    struct Case {
        const char* what;
        std::function<std::function<bool()>()> act;
        Moved moved;
    };
    // On the cash page the direction is the till's: cashOut of 1000 to the bank means cash -1000
    // and bank +1000. On the bank's own screen it is the bank's: cashIn of 450 means bank +450. A
    // customer's figure rises with what the customer owes, so goods on credit give +250 and a
    // payment -100. A supplier's falls when the shop pays.
    const QString customer = CashEntryModel::kCustomer, supplier = CashEntryModel::kSupplier, bank = CashEntryModel::kBank;
    const Case cases[] = {
        {"cash page: in, no party", [&] { return cashPage(D::cashIn, 500); }, {rs(500), {}, {}, {}, 0}},
        {"cash page: out, no party", [&] { return cashPage(D::cashOut, 200); }, {rs(-200), {}, {}, {}, 0}},
        {"cash page: in from the customer", [&] { return cashPage(D::cashIn, 400, customer, ali); }, {rs(400), {}, rs(-400), {}, 0}},
        {"cash page: out to the supplier", [&] { return cashPage(D::cashOut, 300, supplier, metro); }, {rs(-300), {}, {}, rs(-300), 0}},
        {"cash page: into the bank", [&] { return cashPage(D::cashOut, 1000, bank, hbl); }, {rs(-1000), rs(1000), {}, {}, 0}},
        {"cash page: out of the bank", [&] { return cashPage(D::cashIn, 600, bank, hbl); }, {rs(600), rs(-600), {}, {}, 0}},
        {"bank screen: money into the bank", [&] { return bankOwn(CashDirection::cashIn, 450); }, {{}, rs(450), {}, {}, 0}},
        {"ledger: got from the customer in cash", [&] { return ledgerEntry(100, S::paymentReceived, M::cash, true); }, {rs(100), {}, rs(-100), {}, 0}},
        {"ledger: got from the customer by bank", [&] { return ledgerEntry(100, S::paymentReceived, M::bank, true); }, {{}, {}, rs(-100), {}, 0}},
        {"ledger: got from the customer by cheque", [&] { return ledgerEntry(100, S::paymentReceived, M::cheque, true); }, {{}, {}, rs(-100), {}, 0}},
        {"ledger: got from the customer online", [&] { return ledgerEntry(100, S::paymentReceived, M::online, true); }, {{}, {}, rs(-100), {}, 0}},
        {"ledger: got from the customer otherwise", [&] { return ledgerEntry(100, S::paymentReceived, M::other, true); }, {{}, {}, rs(-100), {}, 0}},
        {"ledger: goods on credit to the customer", [&] { return ledgerEntry(250, S::creditEntry, M::bank, true); }, {{}, {}, rs(250), {}, 0}},
        {"ledger: paid the supplier by cheque", [&] { return ledgerEntry(150, S::debitEntry, M::cheque, false); }, {{}, {}, {}, rs(-150), 0}},
        {"ledger: paid the supplier in cash", [&] { return ledgerEntry(150, S::debitEntry, M::cash, false); }, {rs(-150), {}, {}, rs(-150), 0}},
        {"counter: a cash sale", [&] { return sale(); }, {rs(1000), {}, {}, {}, -2}},
        {"counter: a credit sale, 400 of 1,000 in cash", [&] { return sale(400); }, {rs(400), {}, rs(600), {}, -2}},
        {"voucher: receipt in cash", [&] { return voucher(VoucherType::receipt, false, 700, QStringLiteral("customer")); }, {rs(700), {}, rs(-700), {}, 0}},
        {"voucher: receipt into the bank", [&] { return voucher(VoucherType::receipt, true, 700, QStringLiteral("customer")); }, {{}, rs(700), rs(-700), {}, 0}},
        {"voucher: payment in cash", [&] { return voucher(VoucherType::payment, false, 250, QStringLiteral("supplier")); }, {rs(-250), {}, {}, rs(-250), 0}},
        {"voucher: payment from the bank", [&] { return voucher(VoucherType::payment, true, 250, QStringLiteral("supplier")); }, {{}, rs(-250), {}, rs(-250), 0}},
        {"voucher: expense in cash", [&] { return voucher(VoucherType::expense, false, 90); }, {rs(-90), {}, {}, {}, 0}},
        {"voucher: expense from the bank", [&] { return voucher(VoucherType::expense, true, 90); }, {{}, rs(-90), {}, {}, 0}},
        {"voucher: payroll in cash", [&] { return voucher(VoucherType::payroll, false, 1000); }, {rs(-1000), {}, {}, {}, 0}},
        {"voucher: payroll from the bank", [&] { return voucher(VoucherType::payroll, true, 1000); }, {{}, rs(-1000), {}, {}, 0}},
        {"voucher: purchase paid in cash", [&] { return voucher(VoucherType::purchase, false, 300, QStringLiteral("supplier")); }, {rs(-300), {}, {}, {}, 0}},
        {"voucher: purchase paid from the bank", [&] { return voucher(VoucherType::purchase, true, 300, QStringLiteral("supplier")); }, {{}, rs(-300), {}, {}, 0}},
        {"voucher: contra, cash into the bank", [&] { return voucher(VoucherType::contra, false, 800, QStringLiteral("bank")); }, {rs(-800), rs(800), {}, {}, 0}},
        {"voucher: income in cash", [&] { return voucher(VoucherType::income, false, 120); }, {rs(120), {}, {}, {}, 0}},
        {"voucher: income into the bank", [&] { return voucher(VoucherType::income, true, 120); }, {{}, rs(120), {}, {}, 0}},
        {"voucher: sales return refunded in cash", [&] { return voucher(VoucherType::salesReturn, false, 200, QStringLiteral("customer")); },
         {rs(-200), {}, {}, {}, 0}},
        {"voucher: sales return, 150 of 200 refunded in cash",
         [&] { return voucher(VoucherType::salesReturn, false, 200, QStringLiteral("customer"), 150); }, {rs(-150), {}, rs(-50), {}, 0}},
        {"voucher: sales return refunded from the bank", [&] { return voucher(VoucherType::salesReturn, true, 200, QStringLiteral("customer")); },
         {{}, rs(-200), {}, {}, 0}},
        {"counter: a cash sale, one Chai given back and refunded in cash", [&] { return saleGivenBack(1); }, {rs(500), {}, {}, {}, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, so the expected change does not depend on opening balances or
        // on the cases before it.
        const Moved before = figures();
        const std::function<bool()> undo = c.act();
        // All five figures are compared, so a movement that also touches a figure it should leave
        // alone fails as well. The stock is a double, but the cases move whole units, which
        // compare exactly.
        EXPECT_EQ(minus(figures(), before), c.moved);
        // Expected, not asserted, so one failing case does not stop the others; the trace names
        // the case.
        EXPECT_TRUE(undo());
        EXPECT_EQ(figures(), before) << "taken back";
    }
    // Figures that return to their start could still hide stored rows that disagree with each
    // other, so the books are checked once more after all the actions and undos.
    EXPECT_TRUE(test::booksDisagreements(context(), business).isEmpty()) << test::booksDisagreements(context(), business).join("\n").toStdString();
}

} // namespace
} // namespace tv
