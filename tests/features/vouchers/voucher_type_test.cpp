// The sixteen voucher types: their stored names, codes, labels and flags, and reading them back.
#include "features/vouchers/models/voucher_type.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using T = VoucherType;

// Holds the full table of texts and flags for the types. The names and codes are also what
// fromString() reads back, so changing one here means that text stored earlier would no longer be
// recognised and would be read as a receipt.
TEST(VoucherTypeTest, EveryTypeCarriesItsTextsAndFlags)
{
    struct Case {
        T type;
        const char* name;
        const char* code;
        const char* longLabel;
        const char* badge;
        // Whether the type works with item lines, with a party and with an account, in the order
        // of the last three columns. Stock adjustment has items but no party; journal has none of
        // the three.
        bool items, party, account;
    };
    // The rows stand in the order of voucher_type::all(), which the loop checks by position, so a
    // new type has to be put at the same place in both. Purchase has the longer code PurchV
    // because PV belongs to payment, and codes have to differ to be read back.
    const Case cases[] = {
        {T::receipt, "receipt", "RV", "Receipt Voucher", "Receipt (RV)", false, true, true},
        {T::payment, "payment", "PV", "Payment Voucher", "Payment (PV)", false, true, true},
        {T::journal, "journal", "JV", "Journal Voucher", "Journal (JV)", false, false, false},
        {T::contra, "contra", "CV", "Contra Voucher", "Contra (CV)", false, false, true},
        {T::sales, "sales", "SV", "Sales Voucher", "Sales (SV)", true, true, true},
        {T::purchase, "purchase", "PurchV", "Purchase Voucher", "Purchase (PurchV)", true, true, true},
        {T::salesReturn, "salesReturn", "SRV", "Sales Return Voucher", "Sales Return (SRV)", true, true, false},
        {T::purchaseReturn, "purchaseReturn", "PRV", "Purchase Return Voucher", "Purchase Return (PRV)", true, true, false},
        {T::expense, "expense", "EV", "Expense Voucher", "Expense (EV)", false, false, true},
        {T::income, "income", "IV", "Income Voucher", "Income (IV)", false, false, true},
        {T::advance, "advance", "ADV", "Advance Voucher", "Advance (ADV)", false, true, true},
        {T::openingBalance, "openingBalance", "OBV", "Opening Balance Voucher", "Opening Bal (OBV)", false, true, false},
        {T::stockAdjustment, "stockAdjustment", "SAV", "Stock Adjustment Voucher", "Stock Adj (SAV)", true, false, false},
        {T::debitNote, "debitNote", "DN", "Debit Note", "Debit Note (DN)", false, true, false},
        {T::creditNote, "creditNote", "CN", "Credit Note", "Credit Note (CN)", false, true, false},
        {T::payroll, "payroll", "PAYV", "Payroll Voucher", "Payroll (PAYV)", false, false, true},
    };
    // Has to stop the test when it fails: the loop reads all() by index for sixteen cases, and a
    // shorter list would be read past its end.
    ASSERT_EQ(voucher_type::all().size(), 16);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(voucher_type::all().at(index++), c.type) << "fixed order";
        EXPECT_EQ(voucher_type::name(c.type), c.name);
        EXPECT_EQ(voucher_type::code(c.type), c.code);
        EXPECT_EQ(voucher_type::longLabel(c.type), c.longLabel);
        EXPECT_EQ(voucher_type::badgeLabel(c.type), c.badge);
        EXPECT_EQ(voucher_type::isItemBased(c.type), c.items);
        EXPECT_EQ(voucher_type::isPartyApplicable(c.type), c.party);
        EXPECT_EQ(voucher_type::isAccountApplicable(c.type), c.account);
        // The display text is the stored name behind a fixed prefix, for example
        // VoucherType.sales.
        EXPECT_EQ(voucher_type::displayText(c.type), QStringLiteral("VoucherType.") + c.name);
        EXPECT_EQ(voucher_type::fromString(c.name), c.type) << "the stored name reads back";
        EXPECT_EQ(voucher_type::fromString(c.code), c.type) << "the code reads back";
    }
}

TEST(VoucherTypeTest, ReadingTextIgnoresCaseAndFallsBackToReceipt)
{
    // Names and codes match in any mix of upper and lower case, but the text is not cleaned up
    // first: an underscore or a leading space is enough to miss. A miss gives receipt, just as the
    // real name does, so a caller cannot tell unknown text from a true receipt by the result.
    const struct {
        const char* text;
        T expected;
    } cases[] = {
        {"SALES", T::sales},
        {"Sales", T::sales},
        {"salesreturn", T::salesReturn},
        {"purchv", T::purchase},
        {"PurchV", T::purchase},
        {"pv", T::payment},
        {"cn", T::creditNote},
        {"PAYV", T::payroll},
        {"OPENINGBALANCE", T::openingBalance},
        {"", T::receipt},
        {"voucher", T::receipt},
        {"sales_return", T::receipt},
        {"opening_balance", T::receipt},
        {" sales", T::receipt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(voucher_type::fromString(c.text), c.expected) << '"' << c.text << '"';
}

TEST(VoucherTypeTest, TheNotesAndAbbreviatedShortLabels)
{
    // The two notes have no "Voucher" at the end of the long label, so long and short are the same
    // text.
    EXPECT_EQ(voucher_type::longLabel(T::debitNote), voucher_type::shortLabel(T::debitNote));
    EXPECT_EQ(voucher_type::longLabel(T::creditNote), voucher_type::shortLabel(T::creditNote));
    // These two are shortened, not just cut before "Voucher", and their badges use the same short
    // form, as in "Opening Bal (OBV)".
    EXPECT_EQ(voucher_type::shortLabel(T::openingBalance), "Opening Bal");
    EXPECT_EQ(voucher_type::shortLabel(T::stockAdjustment), "Stock Adj");
}

} // namespace
} // namespace tv
