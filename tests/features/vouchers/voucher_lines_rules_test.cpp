// The line editors' rules apart from their widgets: new lines, one side per journal row, the
// account titles and what they preset, the item line amounts, the product's price by voucher type
// and the journal's balance.
#include "features/vouchers/models/voucher_model.h"
#include "features/vouchers/services/voucher_line_accounts.h"
#include "features/vouchers/services/voucher_line_amounts.h"
#include "features/vouchers/services/voucher_line_edits.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace tv {
namespace {

using T = VoucherType;
using A = VoucherAccountType;
using State = JournalBalance::State;

Money rs(const char* text) { return *Money::fromText(QString::fromLatin1(text)); }

bool isUuidV4(const QString& id)
{
    static const QRegularExpression v4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return v4.match(id).hasMatch();
}

TEST(VoucherLinesRulesTest, NewLinesGetTheirOwnUuidAndStartValues)
{
    const QDateTime now(QDate(2025, 3, 5), QTime(10, 30));
    const VoucherEntryModel first = newVoucherEntryLine(now);
    const VoucherEntryModel second = newVoucherEntryLine(now);
    EXPECT_TRUE(isUuidV4(first.id)) << first.id.toStdString();
    EXPECT_NE(first.id, second.id) << "two rows added in the same millisecond";
    EXPECT_EQ(first.accountName, "Cash in Hand");
    EXPECT_EQ(first.accountId, VoucherModel::kCashInHand) << "a row named cash in hand is on the cash account";
    EXPECT_EQ(first.accountType, A::asset);
    EXPECT_TRUE(first.debit.isZero() && first.credit.isZero());
    EXPECT_EQ(first.entryDate, now);
    EXPECT_TRUE(first.voucherId.isEmpty() && first.businessId.isEmpty());

    const VoucherItemModel sale = newVoucherItemLine(T::sales);
    const VoucherItemModel counted = newVoucherItemLine(T::stockAdjustment);
    EXPECT_TRUE(isUuidV4(sale.id));
    EXPECT_NE(sale.id, counted.id);
    EXPECT_EQ(sale.quantity, 1);
    EXPECT_EQ(sale.unit, "pcs");
    EXPECT_TRUE(sale.rate.isZero() && sale.totalAmount.isZero() && sale.taxAmount.isZero());
    EXPECT_EQ(sale.taxRate, 0);
    EXPECT_FALSE(sale.productId.has_value());
    EXPECT_FALSE(sale.adjustmentType.has_value());
    EXPECT_EQ(counted.adjustmentType, VoucherItemModel::kExcess);
}

TEST(VoucherLinesRulesTest, AJournalRowCarriesOneSide)
{
    struct Case {
        const char* name;
        const char* debitBefore;
        const char* creditBefore;
        bool typedDebit; // else the credit
        const char* typed;
        const char* debitAfter;
        const char* creditAfter;
    };
    const Case cases[] = {
        {"debit over a credit clears it", "0", "50", true, "100", "100", "0"},
        {"credit over a debit clears it", "100", "0", false, "40.5", "0", "40.5"},
        {"a cleared debit leaves the credit", "0", "50", true, "0", "0", "50"},
        {"a cleared credit leaves the debit", "75", "0", false, "0", "75", "0"},
        {"both zero stays allowed", "0", "0", true, "0", "0", "0"},
        {"paisas kept", "0", "0", true, "99.99", "99.99", "0"},
    };
    for (const Case& c : cases) {
        VoucherEntryModel line;
        line.debit = rs(c.debitBefore);
        line.credit = rs(c.creditBefore);
        const VoucherEntryModel after = c.typedDebit ? withDebit(line, rs(c.typed)) : withCredit(line, rs(c.typed));
        EXPECT_EQ(after.debit, rs(c.debitAfter)) << c.name;
        EXPECT_EQ(after.credit, rs(c.creditAfter)) << c.name;
    }
}

TEST(VoucherLinesRulesTest, EachSuggestionPresetsItsTypeAndAccount)
{
    struct Case {
        const char* title;
        A type;
        const char* accountId;
    };
    const Case cases[] = {
        {"Cash in Hand", A::asset, "cash_in_hand"},
        {"Bank Account", A::asset, "custom_acc"},
        {"Accounts Receivable (Customers)", A::asset, "custom_acc"},
        {"Accounts Payable (Suppliers)", A::liability, "custom_acc"},
        {"Sales Revenue", A::revenue, "custom_acc"},
        {"Purchases Account", A::asset, "custom_acc"},
        {"Salaries & Wages Expense", A::expense, "custom_acc"},
        {"Rent Expense", A::expense, "custom_acc"},
        {"Utilities Expense", A::expense, "custom_acc"},
        {"General & Administrative Expense", A::expense, "custom_acc"},
        {"Merchandise Inventory", A::asset, "custom_acc"},
        {"Owner Equity / Capital", A::equity, "custom_acc"},
        {"Other Business Income", A::revenue, "custom_acc"},
    };
    ASSERT_EQ(voucherAccountSuggestions().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const VoucherAccountSuggestion& s = voucherAccountSuggestions()[qsizetype(i)];
        EXPECT_EQ(s.title, c.title) << "offered in this order";
        // From a row the user had set to another type and account.
        VoucherEntryModel line;
        line.accountId = VoucherModel::kCashInHand;
        line.accountType = A::liability;
        line.debit = rs("10");
        const VoucherEntryModel chosen = withAccountSuggestion(line, s);
        EXPECT_EQ(chosen.accountName, c.title);
        EXPECT_EQ(chosen.accountType, c.type) << c.title;
        EXPECT_EQ(chosen.accountId, c.accountId) << c.title;
        EXPECT_EQ(chosen.debit, rs("10")) << "the amount stays";
    }
    EXPECT_EQ(voucherAccountSuggestion(QStringLiteral("rent expense")), nullptr) << "a typed title in other letters is free text";
}

TEST(VoucherLinesRulesTest, ATypedTitleKeepsTheAccountInStepOrLeavesAVouchersOwn)
{
    struct Case {
        const char* name;
        const char* accountIdBefore;
        const char* typed;
        const char* accountIdAfter;
    };
    const Case cases[] = {
        {"typed away from cash", "cash_in_hand", "Cash in Hand (shop)", "custom_acc"},
        {"typed back to cash", "custom_acc", "Cash in Hand", "cash_in_hand"},
        {"free title", "custom_acc", "Petrol", "custom_acc"},
        {"a party's line keeps its party", "8d1f2e3c-0a4b-4c5d-9e6f-7a8b9c0d1e2f", "Ali Traders", "8d1f2e3c-0a4b-4c5d-9e6f-7a8b9c0d1e2f"},
        {"a bank line keeps its bank", "bank-hbl-1", "Cash in Hand", "bank-hbl-1"},
    };
    for (const Case& c : cases) {
        VoucherEntryModel line;
        line.accountId = QString::fromLatin1(c.accountIdBefore);
        line.accountType = A::equity;
        const VoucherEntryModel after = withAccountTitle(line, QString::fromLatin1(c.typed));
        EXPECT_EQ(after.accountName, c.typed) << c.name << ": stored as typed";
        EXPECT_EQ(after.accountId, c.accountIdAfter) << c.name;
        EXPECT_EQ(after.accountType, A::equity) << c.name << ": typing never changes the chosen type";
    }
}

TEST(VoucherLinesRulesTest, ItemLineAmountsAreRoundedOnceAndAddUp)
{
    struct Case {
        double quantity;
        const char* rate;
        double discount;
        double taxRate;
        const char* gross;
        const char* discountAmount;
        const char* tax;
        const char* total;
    };
    const Case cases[] = {
        {3, "100", 10, 0, "300", "30", "0", "270.00"},
        {3, "100", 10, 17, "300", "30", "45.90", "315.90"},
        {2, "100", 10, 0, "200", "20", "0", "180"},
        {1, "0", 0, 0, "0", "0", "0", "0"},
        // Each step to the paisa once: 3 × 33.33 = 99.99, 12.5 % of it 12.50 (12.49875), 17 % of 87.49 is 14.87.
        {3, "33.33", 12.5, 17, "99.99", "12.50", "14.87", "102.36"},
        {2.5, "19.99", 0, 0, "49.98", "0", "0", "49.98"},
    };
    for (const Case& c : cases) {
        VoucherItemModel line;
        line.quantity = c.quantity;
        line.rate = rs(c.rate);
        line.discount = c.discount;
        line.taxRate = c.taxRate;
        const VoucherLineAmounts a = voucherLineAmounts(line);
        const QString name = QStringLiteral("%1 x %2 at %3 %, tax %4 %").arg(c.quantity).arg(c.rate).arg(c.discount).arg(c.taxRate);
        EXPECT_EQ(a.gross, rs(c.gross)) << name.toStdString();
        EXPECT_EQ(a.discount, rs(c.discountAmount)) << name.toStdString();
        EXPECT_EQ(a.tax, rs(c.tax)) << name.toStdString();
        const VoucherItemModel worked = withLineAmounts(line);
        EXPECT_EQ(worked.taxAmount, rs(c.tax)) << name.toStdString();
        EXPECT_EQ(worked.totalAmount, rs(c.total)) << name.toStdString();
        EXPECT_EQ(worked.totalAmount, a.gross - a.discount + a.tax) << name.toStdString();
    }
}

TEST(VoucherLinesRulesTest, APickedProductComesInAtThePriceOfTheVoucherType)
{
    const VoucherProductChoice tea{QStringLiteral("p-tea"), QStringLiteral("Tapal Danedar 950g"), rs("250"), rs("200")};
    const VoucherProductChoice unpriced{QStringLiteral("p-bag"), QStringLiteral("Shopping Bag"), Money(), Money()};
    struct Case {
        T type;
        const VoucherProductChoice* product;
        const char* rateBefore;
        const char* rateAfter;
    };
    const Case cases[] = {
        {T::sales, &tea, "0", "250"},
        {T::salesReturn, &tea, "0", "250"},
        {T::purchase, &tea, "0", "200"},
        {T::purchaseReturn, &tea, "0", "200"},
        {T::stockAdjustment, &tea, "0", "200"},
        {T::sales, &unpriced, "35", "35"},
        {T::purchase, &unpriced, "0", "0"},
    };
    for (const Case& c : cases) {
        VoucherItemModel line = newVoucherItemLine(c.type);
        line.quantity = 2;
        line.rate = rs(c.rateBefore);
        const VoucherItemModel picked = withProduct(line, *c.product, c.type);
        const std::string name = voucher_type::name(c.type).toStdString() + " / " + c.product->name.toStdString();
        EXPECT_EQ(picked.productId, c.product->id) << name;
        EXPECT_EQ(picked.productName, c.product->name) << name;
        EXPECT_EQ(picked.rate, rs(c.rateAfter)) << name;
        EXPECT_EQ(picked.totalAmount, rs(c.rateAfter) * 2) << name << ": the amounts are worked out again";
    }
}

TEST(VoucherLinesRulesTest, TheJournalBalancesOnlyWhenDebitsMatchCreditsToThePaisa)
{
    struct Case {
        const char* name;
        QList<std::pair<const char*, const char*>> lines; // debit, credit
        State state;
        const char* difference;
    };
    const Case cases[] = {
        {"no rows", {}, State::empty, "0"},
        {"one empty row", {{"0", "0"}}, State::empty, "0"},
        {"equal", {{"100", "0"}, {"0", "100"}}, State::balanced, "0"},
        {"split credits", {{"5000", "0"}, {"0", "2500.50"}, {"0", "2499.50"}}, State::balanced, "0"},
        {"one paisa short", {{"100", "0"}, {"0", "99.99"}}, State::unbalanced, "0.01"},
        {"credits typed as 99.995 are 100.00", {{"100", "0"}, {"0", "99.995"}}, State::balanced, "0"},
        {"credits only", {{"0", "50"}}, State::unbalanced, "50"},
        {"more credited", {{"10", "0"}, {"0", "12.25"}}, State::unbalanced, "2.25"},
    };
    for (const Case& c : cases) {
        QList<VoucherEntryModel> lines;
        for (const auto& [debit, credit] : c.lines) {
            VoucherEntryModel line;
            line.debit = rs(debit);
            line.credit = rs(credit);
            lines.append(line);
        }
        const JournalBalance b = journalBalance(lines);
        EXPECT_EQ(b.state, c.state) << c.name;
        EXPECT_EQ(b.difference, rs(c.difference)) << c.name;
    }
}

} // namespace
} // namespace tv
