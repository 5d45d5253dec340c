// The ledger lines generated for every voucher type: accounts, sides, amounts to the paisa and
// narrations, and debits equal to credits on every one.
#include "features/vouchers/models/voucher_model.h"
#include "features/vouchers/services/double_entry_generator.h"
#include "features/vouchers/services/voucher_balance.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using T = VoucherType;
using A = VoucherAccountType;

// Checks generateDoubleEntries against hand-written ledger lines, then against a sweep of voucher
// types, amounts and payment methods. Vouchers come from voucher() and may pass through ofParty()
// or withItems(), which take and return them by value so the calls nest inside a table row.
// Generated lines are compared one by one in order, and their sums are taken by voucherTotals. The
// last test skips the generator and hands unbalancedReason lines built on the spot.
struct Party {
    // Id and name may each be null, and each null leaves its own voucher field unset. That is how
    // a row asks for a default: {"hbl", nullptr} keeps the id hbl but expects the name Bank
    // Account.
    const char* id = nullptr;
    const char* name = nullptr;
};
// What this stands for depends on where it is passed and on the voucher type. As the account of a
// cash voucher it leads to cash_default; as the party it leads to party_default on a receipt,
// bank_destination on a contra and general_expense on an expense.
const Party none{};
const Party ali{"c1", "Ali"};
const Party khalid{"s1", "Khalid"};
const Party meezan{"mzn", "Meezan"};
const Party hbl{"hbl", "HBL"};

// One voucher of the table: type, total and paid in paisas, payment method, money account, party.
VoucherModel voucher(T type, qint64 total, qint64 paid, const char* method, Party account, Party party, const char* narration = nullptr,
                     const char* number = "NO-1")
{
    VoucherModel v;
    v.id = "v1";
    v.businessId = "biz";
    // The number matters only for narrations that quote it, such as "Sales Invoice SV-1" or
    // "Offset entry for OBV-1"; rows expecting one of those pass their own.
    v.voucherNumber = number;
    v.voucherType = type;
    v.voucherDate = QDateTime(QDate(2025, 12, 10), QTime(11, 0));
    // Amounts are whole paisas, 100 to the rupee, so 120050 means 1200.50 and no floating-point
    // rounding enters the expected values.
    v.totalAmount = Money::fromPaisas(total);
    v.paidAmount = Money::fromPaisas(paid);
    v.paymentMethod = method;
    // Each field is set only when a value was given, so a missing one stays as VoucherModel
    // constructs it instead of becoming empty text.
    if (account.id)
        v.accountId = account.id;
    if (account.name)
        v.accountName = account.name;
    if (party.id)
        v.partyId = party.id;
    if (party.name)
        v.partyName = party.name;
    // Without a narration some lines fall back to a fixed text such as "Journal Voucher", while
    // others keep their prefix with nothing after it, as in "Payment received: ".
    if (narration)
        v.narration = narration;
    return v;
}

// One expected ledger line, with debit and credit in paisas. Its place in the list counts, because
// generated lines are matched by position.
struct Line {
    const char* account;
    const char* name;
    A type;
    qint64 debit;
    qint64 credit;
    const char* narration;
};

// The total is given as a positive size; the adjustment type decides its direction. An excess adds
// to the inventory, a shortage or damage takes from it.
VoucherItemModel item(qint64 total, const char* adjustment)
{
    VoucherItemModel l;
    l.productName = "Chai";
    l.totalAmount = Money::fromPaisas(total);
    l.adjustmentType = QString(adjustment);
    return l;
}

// The voucher's party kept in a ledger of its own, and the tax its total holds.
VoucherModel ofParty(VoucherModel v, const char* type, qint64 tax = 0)
{
    // With a party type set, a part-paid bill puts both the whole bill and the payment on the
    // party's account: 185000 with 100000 paid debits Ali 185000 and credits him 100000. Without
    // it he gets one line for the remainder, 60000 when 40000 of 100000 is paid.
    v.partyType = QString(type);
    // The tax is part of the total and not added to it: 117000 holding 17000 credits 100000 to
    // sales and 17000 to tax payable. At zero no tax line is expected.
    v.taxAmount = Money::fromPaisas(tax);
    return v;
}

// Items take over from the voucher's total in a stock adjustment. An excess of 50000 and damage of
// 20000 book a gain of 30000, although the total says 70000.
VoucherModel withItems(VoucherModel v, QList<VoucherItemModel> items)
{
    v.items = std::move(items);
    return v;
}

// The rows set ordinary vouchers beside their edge cases. An overpaid purchase counts only up to
// its total: 150000 paid on 100000 credits the bank 100000 and leaves no payable line. A sale of
// 99999 with 33333 paid leaves exactly 66666 due, so no paisa is lost in the split.
TEST(DoubleEntryGeneratorTest, EveryTypeBooksItsAccounts)
{
    // The lines are a vector because their number varies with the voucher: two for a simple one,
    // three when a payment or tax splits a side, four when a part-paid bill runs through the
    // party's account.
    struct Case {
        const char* what;
        VoucherModel v;
        std::vector<Line> lines;
    };
    // Expected amounts are never negative: a stock total of -25000 becomes a 25000 credit to
    // inventory. Debits do not always come first either, since stock adjustments list the
    // inventory line before the variance whichever way they go. A zero adjustment still yields
    // both lines, each with zero on both sides.
    const Case cases[] = {
        {"cash receipt naming nobody", voucher(T::receipt, 50000, 0, "cash", none, none),
         {{"cash_default", "Cash in Hand", A::asset, 50000, 0, "Received from General Party: "},
          {"party_default", "General Party", A::asset, 0, 50000, "Payment received: "}}},
        {"bank payment to a supplier", voucher(T::payment, 120050, 0, "bank_transfer", hbl, khalid, "June rent"),
         {{"s1", "Khalid", A::liability, 120050, 0, "Paid to Khalid: June rent"},
          {"hbl", "HBL", A::asset, 0, 120050, "Payment made: June rent"}}},
        {"account without a name, not cash", voucher(T::receipt, 100, 0, "cheque", {"hbl", nullptr}, ali),
         {{"hbl", "Bank Account", A::asset, 100, 0, "Received from Ali: "}, {"c1", "Ali", A::asset, 0, 100, "Payment received: "}}},
        {"journal without narration", voucher(T::journal, 340000, 0, "cash", none, none, nullptr, "JV-202512-K7Q2-0001"),
         {{"party_default", "General Party", A::asset, 340000, 0, "Journal Voucher"},
          {"cash_default", "Cash in Hand", A::asset, 0, 340000, "Offset entry for JV-202512-K7Q2-0001"}}},
        {"contra between banks", voucher(T::contra, 200000, 0, "bank_transfer", hbl, meezan),
         {{"mzn", "Meezan", A::asset, 200000, 0, "Transfer into Meezan"}, {"hbl", "HBL", A::asset, 0, 200000, "Transfer from HBL"}}},
        {"contra without destination", voucher(T::contra, 5000, 0, "cash", none, none),
         {{"bank_destination", "Destination Account", A::asset, 5000, 0, "Transfer into Destination Account"},
          {"cash_default", "Cash in Hand", A::asset, 0, 5000, "Transfer from Cash in Hand"}}},
        {"sale partly paid", voucher(T::sales, 100000, 40000, "cash", none, ali, nullptr, "SV-1"),
         {{"cash_default", "Cash in Hand", A::asset, 40000, 0, "Paid amount received into Cash in Hand"},
          {"c1", "Ali", A::asset, 60000, 0, "Remaining balance due from Ali"},
          {"sales_revenue", "Sales Account", A::revenue, 0, 100000, "Sales Invoice SV-1"}}},
        {"sale partly paid in odd paisas", voucher(T::sales, 99999, 33333, "cash", none, ali, nullptr, "SV-2"),
         {{"cash_default", "Cash in Hand", A::asset, 33333, 0, "Paid amount received into Cash in Hand"},
          {"c1", "Ali", A::asset, 66666, 0, "Remaining balance due from Ali"},
          {"sales_revenue", "Sales Account", A::revenue, 0, 99999, "Sales Invoice SV-2"}}},
        {"sale to a customer partly paid: the bill and the payment on his account", ofParty(voucher(T::sales, 185000, 100000, "cash", none, ali, nullptr, "SV-5"), "customer"),
         {{"c1", "Ali", A::asset, 185000, 0, "Credit sale to Ali"},
          {"cash_default", "Cash in Hand", A::asset, 100000, 0, "Paid amount received into Cash in Hand"},
          {"c1", "Ali", A::asset, 0, 100000, "Paid on the bill by Ali"},
          {"sales_revenue", "Sales Account", A::revenue, 0, 185000, "Sales Invoice SV-5"}}},
        {"sale with tax: the tax is owed, not earned", ofParty(voucher(T::sales, 117000, 117000, "cash", none, ali, nullptr, "SV-6"), "customer", 17000),
         {{"cash_default", "Cash in Hand", A::asset, 117000, 0, "Sale proceeds received into Cash in Hand"},
          {"sales_revenue", "Sales Account", A::revenue, 0, 100000, "Sales Invoice SV-6"},
          {"sales_tax_payable", "Sales Tax Payable", A::liability, 0, 17000, "Sales tax on SV-6"}}},
        {"purchase from a supplier partly paid", ofParty(voucher(T::purchase, 100000, 30000, "bank_transfer", hbl, khalid, "Rice"), "supplier"),
         {{"purchases_account", "Purchase / Inventory Account", A::expense, 100000, 0, "Purchase from Khalid: Rice"},
          {"s1", "Khalid", A::liability, 30000, 0, "Paid on the bill to Khalid"},
          {"s1", "Khalid", A::liability, 0, 100000, "Credit purchase from Khalid"},
          {"hbl", "HBL", A::asset, 0, 30000, "Paid via HBL"}}},
        {"sale fully paid into a bank", voucher(T::sales, 100000, 100000, "bank_transfer", hbl, ali, nullptr, "SV-3"),
         {{"hbl", "HBL", A::asset, 100000, 0, "Sale proceeds received into HBL"},
          {"sales_revenue", "Sales Account", A::revenue, 0, 100000, "Sales Invoice SV-3"}}},
        {"sale on credit", voucher(T::sales, 100000, 0, "credit", none, ali, nullptr, "SV-4"),
         {{"c1", "Ali", A::asset, 100000, 0, "Credit sale to Ali"}, {"sales_revenue", "Sales Account", A::revenue, 0, 100000, "Sales Invoice SV-4"}}},
        {"purchase overpaid counts as paid", voucher(T::purchase, 100000, 150000, "bank_transfer", hbl, khalid),
         {{"purchases_account", "Purchase / Inventory Account", A::expense, 100000, 0, "Purchase from Khalid: "},
          {"hbl", "HBL", A::asset, 0, 100000, "Paid via HBL"}}},
        {"purchase partly paid", voucher(T::purchase, 100000, 30000, "bank_transfer", hbl, khalid, "Rice"),
         {{"purchases_account", "Purchase / Inventory Account", A::expense, 100000, 0, "Purchase from Khalid: Rice"},
          {"hbl", "HBL", A::asset, 0, 30000, "Paid via HBL"},
          {"s1", "Khalid", A::liability, 0, 70000, "Payable balance to Khalid"}}},
        {"purchase on credit", voucher(T::purchase, 100000, 0, "credit", none, khalid),
         {{"purchases_account", "Purchase / Inventory Account", A::expense, 100000, 0, "Purchase from Khalid: "},
          {"s1", "Khalid", A::liability, 0, 100000, "Credit purchase from Khalid"}}},
        {"sales return on credit", voucher(T::salesReturn, 120000, 0, "credit", none, ali, "Defective"),
         {{"sales_returns", "Sales Return Account", A::revenue, 120000, 0, "Sales return from Ali: Defective"},
          {"c1", "Ali", A::asset, 0, 120000, "Sales return refund / credit offset for Ali"}}},
        {"sales return refunded in cash", voucher(T::salesReturn, 120000, 0, "cash", none, ali),
         {{"sales_returns", "Sales Return Account", A::revenue, 120000, 0, "Sales return from Ali: "},
          {"cash_default", "Cash in Hand", A::asset, 0, 120000, "Sales return refund / credit offset for Ali"}}},
        {"purchase return", voucher(T::purchaseReturn, 250000, 0, "credit", none, khalid),
         {{"s1", "Khalid", A::liability, 250000, 0, "Purchase return to Khalid: "},
          {"purchase_returns", "Purchase Return Account", A::expense, 0, 250000, "Purchase return adjustment offset"}}},
        {"expense naming no account", voucher(T::expense, 75000, 0, "cash", none, none),
         {{"general_expense", "Operating Expense", A::expense, 75000, 0, "Business Expense"},
          {"cash_default", "Cash in Hand", A::asset, 0, 75000, "Paid via Cash in Hand"}}},
        {"income with narration", voucher(T::income, 60000, 0, "cash", {"cash_in_hand", "Cash in Hand"}, none, "Scrap sale"),
         {{"cash_in_hand", "Cash in Hand", A::asset, 60000, 0, "Received into Cash in Hand"},
          {"other_income", "Other Business Income", A::revenue, 0, 60000, "Scrap sale"}}},
        {"advance", voucher(T::advance, 500000, 0, "cash", none, ali),
         {{"c1", "Advance: Ali", A::asset, 500000, 0, "Advance to Ali"}, {"cash_default", "Cash in Hand", A::asset, 0, 500000, "Advance paid from Cash in Hand"}}},
        {"opening balance", voucher(T::openingBalance, 1000000, 0, "cash", none, ali, nullptr, "OBV-1"),
         {{"c1", "Ali", A::asset, 1000000, 0, "Opening Balance Voucher"}, {"cash_default", "Cash in Hand", A::asset, 0, 1000000, "Offset entry for OBV-1"}}},
        {"stock loss by total", voucher(T::stockAdjustment, -25000, 0, "cash", none, none),
         {{"inventory_account", "Merchandise Inventory", A::asset, 0, 25000, "Stock adjustment: "},
          {"inventory_variance", "Stock Adjustment Variance", A::expense, 25000, 0, "Inventory adjustment variance offset"}}},
        {"shortage written with a positive total", withItems(voucher(T::stockAdjustment, 180000, 0, "cash", none, none, "Audit"), {item(180000, "shortage")}),
         {{"inventory_account", "Merchandise Inventory", A::asset, 0, 180000, "Stock adjustment: Audit"},
          {"inventory_variance", "Stock Adjustment Variance", A::expense, 180000, 0, "Inventory adjustment variance offset"}}},
        {"excess and damage net to a gain",
         withItems(voucher(T::stockAdjustment, 70000, 0, "cash", none, none), {item(50000, "excess"), item(20000, "damaged")}),
         {{"inventory_account", "Merchandise Inventory", A::asset, 30000, 0, "Stock adjustment: "},
          {"inventory_variance", "Stock Adjustment Variance", A::expense, 0, 30000, "Inventory adjustment variance offset"}}},
        {"zero adjustment", voucher(T::stockAdjustment, 0, 0, "cash", none, none),
         {{"inventory_account", "Merchandise Inventory", A::asset, 0, 0, "Stock adjustment: "},
          {"inventory_variance", "Stock Adjustment Variance", A::expense, 0, 0, "Inventory adjustment variance offset"}}},
        {"debit note", voucher(T::debitNote, 40000, 0, "credit", none, khalid),
         {{"s1", "Khalid", A::liability, 40000, 0, "Debit Note issued to Khalid"},
          {"purchase_returns", "Purchase Returns & Allowances", A::expense, 0, 40000, "Supplier Debit Note"}}},
        {"credit note", voucher(T::creditNote, 30000, 0, "credit", none, ali, "Damaged on delivery"),
         {{"sales_returns", "Sales Returns & Allowances", A::revenue, 30000, 0, "Damaged on delivery"},
          {"c1", "Ali", A::asset, 0, 30000, "Credit Note issued to Ali"}}},
        {"payroll from a bank", voucher(T::payroll, 2500000, 0, "bank_transfer", hbl, {"st1", "Asad"}),
         {{"salary_expense", "Salaries & Wages Expense", A::expense, 2500000, 0, "Payroll for Asad"},
          {"hbl", "HBL", A::asset, 0, 2500000, "Salary disbursement from HBL"}}},
    };
    for (const Case& c : cases) {
        // Adds the row's description to any failure below, which would otherwise show only values.
        SCOPED_TRACE(c.what);
        const QList<VoucherEntryModel> got = generateDoubleEntries(c.v);
        // This must be an ASSERT: with a different count, the loop below could index past the
        // expected lines. A mismatch ends the whole test, so later rows are not run.
        ASSERT_EQ(got.size(), qsizetype(c.lines.size()));
        for (qsizetype i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            const VoucherEntryModel& g = got.at(i);
            // Qt sizes are signed and std::vector sizes unsigned, hence the explicit cast of the
            // index.
            const Line& w = c.lines.at(std::size_t(i));
            // These are EXPECTs, so one wrong line reports all of its differing fields at once.
            EXPECT_EQ(g.accountId, w.account);
            EXPECT_EQ(g.accountName, w.name);
            EXPECT_EQ(g.accountType, w.type);
            // Both sides are built from whole paisas, so the comparison is exact and needs no
            // tolerance.
            EXPECT_EQ(g.debit, Money::fromPaisas(w.debit));
            EXPECT_EQ(g.credit, Money::fromPaisas(w.credit));
            EXPECT_EQ(g.narration, QString(w.narration));
            // The voucher and business ids are the ones voucher() sets; each line has to carry
            // them over.
            EXPECT_EQ(g.voucherId, "v1");
            EXPECT_EQ(g.businessId, "biz");
            // The entry takes the voucher's own date, not the time at which the lines are
            // generated.
            EXPECT_EQ(g.entryDate, c.v.voucherDate);
            // The id is not predicted, only required to be present.
            EXPECT_FALSE(g.id.isEmpty());
        }
        // Checked apart from the table, so a row whose expected lines do not balance fails here
        // even when the generator agrees with it.
        EXPECT_TRUE(voucherTotals(got).balanced());
    }
}

// Every type runs through 75 vouchers: five totals, five paid amounts and three methods. Party
// type, tax and items stay unset, so only the plain split between paid and owed is covered.
TEST(DoubleEntryGeneratorTest, DebitsEqualCreditsForEveryTypeAndAmount)
{
    // The totals are picked for their edges. 100000 / 3 truncates to 33333 and leaves 66667 to
    // book, a total of 1 gives a third of 0, and a total of 0 is also tried with 1 and 7 paid,
    // more than is due.
    const qint64 totals[] = {0, 1, 99999, 100000, 123456789};
    const char* methods[] = {"cash", "credit", "bank_transfer"};
    for (VoucherType type : voucher_type::all())
        for (qint64 total : totals)
            for (qint64 paid : {qint64(0), qint64(1), total / 3, total, total + 7})
                for (const char* method : methods) {
                    // No money account is named for any method, so the bank transfers too rely on
                    // the generator's default account.
                    const QList<VoucherEntryModel> lines = generateDoubleEntries(voucher(type, total, paid, method, none, ali));
                    const VoucherTotals sums = voucherTotals(lines);
                    EXPECT_EQ(sums.debits, sums.credits) << voucher_type::name(type).toStdString() << " total " << total << " paid " << paid << " " << method;
                    // Equal sides alone would also pass if both were wrong, so the sum is tied to
                    // the total, even with 7 paisas overpaid. This holds only while no party type
                    // is set: the part-paid customer sale of 185000 in the table sums to 285000 on
                    // each side.
                    EXPECT_EQ(sums.debits, Money::fromPaisas(total)) << voucher_type::name(type).toStdString();
                    // At least one side has to be zero, not exactly one, because a zero total
                    // gives lines with neither a debit nor a credit.
                    for (const VoucherEntryModel& l : lines)
                        EXPECT_TRUE(l.debit.isZero() || l.credit.isZero()) << "one side per line";
                }
}

TEST(DoubleEntryGeneratorTest, UnbalancedLinesAreNamedToThePaisa)
{
    // Builds one debit line and one credit line, leaving the opposite side of each at its default,
    // so the two arguments are the two totals.
    const auto lines = [](qint64 debit, qint64 credit) {
        VoucherEntryModel d, c;
        d.debit = Money::fromPaisas(debit);
        c.credit = Money::fromPaisas(credit);
        return QList<VoucherEntryModel>{d, c};
    };
    // Equal totals give an empty result, which tests as false; a reason is returned only for a
    // mismatch.
    EXPECT_FALSE(unbalancedReason(lines(10000, 10000)));
    // A single paisa is enough to be reported. The difference is printed without a sign even
    // though the credits are the larger side.
    EXPECT_EQ(unbalancedReason(lines(10000, 10001)),
              QString("Double-Entry Accounting Error: Total Debits (PKR 100.00) must equal Total Credits (PKR 100.01). Difference: PKR 0.01"));
    // Here the debits are larger: 150000 - 100002 = 49998 paisas, printed as 499.98. Amounts have
    // two decimals and no thousands separator.
    EXPECT_EQ(unbalancedReason(lines(150000, 100002)),
              QString("Double-Entry Accounting Error: Total Debits (PKR 1500.00) must equal Total Credits (PKR 1000.02). Difference: PKR 499.98"));
}

} // namespace
} // namespace tv
