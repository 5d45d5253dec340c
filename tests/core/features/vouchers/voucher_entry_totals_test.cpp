// The entry form's figures: what each kind of voucher totals from, the paid amount kept at most
// the total with the rest as change, and the lines rounded once so the figures add up exactly.
#include "features/vouchers/services/voucher_form_totals.h"
#include "features/vouchers/services/voucher_line_amounts.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using T = VoucherType;

Money entryRs(double rupees)
{
    return *Money::fromDouble(rupees);
}

VoucherItemModel line(double quantity, double rate, double discount = 0, double taxRate = 0)
{
    VoucherItemModel l;
    l.productName = QStringLiteral("Basmati Rice 5kg");
    l.quantity = quantity;
    l.rate = entryRs(rate);
    l.discount = discount;
    l.taxRate = taxRate;
    // As the item editor keeps it: the line's tax and total follow its figures.
    return withLineAmounts(l);
}

// A POS sale's line as its voucher stores it: a rupee discount of 50 lives only in the total.
VoucherItemModel posLine()
{
    VoucherItemModel l = line(1, 1000);
    l.totalAmount = entryRs(950);
    return l;
}

VoucherEntryModel row(double debit, double credit)
{
    VoucherEntryModel e;
    e.accountName = QStringLiteral("Cash in Hand");
    e.debit = entryRs(debit);
    e.credit = entryRs(credit);
    return e;
}

TEST(VoucherEntryTotalsTest, FiguresOfEachKindOfVoucher)
{
    struct Case {
        const char* name;
        VoucherFormInputs in;
        double subtotal, discount, tax, total, paid, remaining, change;
        bool addsUp = true;
    };
    const QList<VoucherItemModel> fixture{line(2, 100, 10)};
    const Case cases[] = {
        {"sale, nothing paid", {T::sales, fixture, {}, {}, {}}, 200, 20, 0, 180, 0, 180, 0},
        {"sale, part paid", {T::sales, fixture, {}, {}, entryRs(50)}, 200, 20, 0, 180, 50, 130, 0},
        {"sale, paid exactly", {T::sales, fixture, {}, {}, entryRs(180)}, 200, 20, 0, 180, 180, 0, 0},
        {"sale, overpaid: the rest is change", {T::sales, fixture, {}, {}, entryRs(500)}, 200, 20, 0, 180, 180, 0, 320},
        {"purchase with tax", {T::purchase, {line(3, 33.33, 5, 17)}, {}, {}, {}}, 99.99, 5, 16.15, 111.14, 0, 111.14, 0},
        {"stock adjustment of lines without a rate", {T::stockAdjustment, {line(4, 0)}, {}, {}, {}}, 0, 0, 0, 0, 0, 0, 0},
        {"journal: the debits", {T::journal, fixture, {row(300, 0), row(0, 300), row(25.5, 0)}, entryRs(999), {}}, 325.5, 0, 0, 325.5, 0, 325.5, 0},
        {"journal of credits only", {T::journal, {}, {row(0, 300)}, {}, {}}, 0, 0, 0, 0, 0, 0, 0},
        {"receipt: the amount, item lines left aside", {T::receipt, fixture, {}, entryRs(1500), {}}, 1500, 0, 0, 1500, 0, 1500, 0},
        {"payment paid in part", {T::payment, {}, {}, entryRs(1000), entryRs(400)}, 1000, 0, 0, 1000, 400, 600, 0},
        {"negative paid counts as none", {T::sales, fixture, {}, {}, entryRs(-20)}, 200, 20, 0, 180, 0, 180, 0},
        {"a line that came with its voucher keeps its own total", {T::sales, {posLine(), line(2, 100, 10)}, {}, {}, entryRs(1000)}, 1200, 20, 0, 1130, 1000, 130, 0, false},
        {"a line's stored tax is its tax", {T::purchase, {[] { VoucherItemModel l = line(1, 100, 0, 10); l.taxAmount = entryRs(12); l.totalAmount = entryRs(112); return l; }()}, {}, {}, {}}, 100, 0, 12, 112, 0, 112, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VoucherFormTotals t = voucherFormTotals(c.in);
        EXPECT_EQ(t.subtotal, entryRs(c.subtotal));
        EXPECT_EQ(t.discount, entryRs(c.discount));
        EXPECT_EQ(t.tax, entryRs(c.tax));
        EXPECT_EQ(t.total, entryRs(c.total));
        EXPECT_EQ(t.paid, entryRs(c.paid));
        EXPECT_EQ(t.remaining, entryRs(c.remaining));
        EXPECT_EQ(t.change, entryRs(c.change));
        if (c.addsUp && voucher_type::isItemBased(c.in.type)) {
            EXPECT_EQ(t.subtotal - t.discount + t.tax, t.total) << "the figures add up to the paisa";
        }
    }
}

TEST(VoucherEntryTotalsTest, AmountTextsReadAsMoney)
{
    EXPECT_EQ(amountFromText(QStringLiteral("1500.0")), entryRs(1500));
    EXPECT_EQ(amountFromText(QStringLiteral(" 0.1 ")), entryRs(0.1));
    EXPECT_EQ(amountFromText(QString()), Money());
    EXPECT_EQ(amountFromText(QStringLiteral("abc")), Money());
    EXPECT_EQ(amountFromText(QStringLiteral("1,500")), Money()) << "grouping is not read as a smaller number";
}

} // namespace
} // namespace tv
