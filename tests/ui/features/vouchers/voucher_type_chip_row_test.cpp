// The row of type chips: what a tap selects in the register's filter and in the entry form's
// pick, and the arrows' slide that stops at both ends.
#include "features/vouchers/widgets/voucher_type_chip_row.h"
#include "ui/features/screen_test.h"

#include <QtTest/QSignalSpy>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using Mode = VoucherTypeChipRow::Mode;
using Type = std::optional<VoucherType>;

class VoucherTypeChipRowTest : public test::ScreenTest {};

TEST_F(VoucherTypeChipRowTest, ATapSelectsOrClearsAsItsModeSays)
{
    struct Case {
        const char* name;
        Mode mode;
        Type before;
        Type tapped; // none: "All Vouchers"
        Type after;
    };
    const Case cases[] = {
        {"filter: a type from all", Mode::filter, std::nullopt, VoucherType::receipt, VoucherType::receipt},
        {"filter: the selected type again clears", Mode::filter, VoucherType::journal, VoucherType::journal, std::nullopt},
        {"filter: another type replaces", Mode::filter, VoucherType::journal, VoucherType::payroll, VoucherType::payroll},
        {"filter: All Vouchers clears", Mode::filter, VoucherType::sales, std::nullopt, std::nullopt},
        {"filter: All Vouchers while all", Mode::filter, std::nullopt, std::nullopt, std::nullopt},
        {"pick: a type", Mode::pick, VoucherType::receipt, VoucherType::purchase, VoucherType::purchase},
        {"pick: the selected type stays", Mode::pick, VoucherType::purchase, VoucherType::purchase, VoucherType::purchase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoucherTypeChipRow row(c.mode);
        row.resize(900, 60);
        row.show();
        row.setSelected(c.before);
        QSignalSpy tapped(&row, &VoucherTypeChipRow::tapped);
        QAbstractButton* chip = row.chip(c.tapped);
        ASSERT_NE(chip, nullptr);
        chip->click();
        EXPECT_EQ(row.selected(), c.after);
        ASSERT_EQ(tapped.size(), 1);
        EXPECT_EQ(tapped.at(0).at(0).value<Type>(), c.after);
        // Exactly the selected chip shows as chosen; "All Vouchers" when none is.
        for (VoucherType type : voucher_type::all())
            EXPECT_EQ(row.chip(type)->isChecked(), c.after == type) << voucher_type::name(type).toStdString();
        if (c.mode == Mode::filter)
            EXPECT_EQ(row.chip(std::nullopt)->isChecked(), !c.after);
    }
    EXPECT_EQ(VoucherTypeChipRow(Mode::pick).chip(std::nullopt), nullptr) << "no All Vouchers chip to pick a type with";
}

TEST_F(VoucherTypeChipRowTest, ChipsShowTheBadgeLabels)
{
    VoucherTypeChipRow row(Mode::filter);
    EXPECT_EQ(row.chip(std::nullopt)->text(), "All Vouchers");
    EXPECT_EQ(row.chip(VoucherType::openingBalance)->text(), "Opening Bal (OBV)");
    EXPECT_EQ(row.chip(VoucherType::purchase)->text(), "Purchase (PurchV)");
    EXPECT_EQ(row.previousArrow()->toolTip(), "Previous Categories");
    EXPECT_EQ(row.nextArrow()->toolTip(), "More Categories");
    // The form's row picks a type: its arrows say so.
    VoucherTypeChipRow pick(Mode::pick);
    EXPECT_EQ(pick.previousArrow()->toolTip(), "Previous Types");
    EXPECT_EQ(pick.nextArrow()->toolTip(), "More Types");
}

TEST_F(VoucherTypeChipRowTest, ArrowsSlideOneStepAndStopAtTheEnds)
{
    VoucherTypeChipRow row(Mode::filter);
    row.resize(600, 60);
    row.show();
    test::settle();
    QScrollBar* bar = row.rowScrollBar();
    ASSERT_GT(bar->maximum(), VoucherTypeChipRow::kSlideStep) << "sixteen chips are wider than the row";
    auto settled = [&] { return test::waitUntil([&] { return bar->value() == row.slideTarget(); }); };

    row.previousArrow()->click();
    EXPECT_EQ(row.slideTarget(), 0) << "the start stays at the start";
    row.nextArrow()->click();
    EXPECT_EQ(row.slideTarget(), VoucherTypeChipRow::kSlideStep);
    ASSERT_TRUE(settled());
    EXPECT_EQ(bar->value(), VoucherTypeChipRow::kSlideStep);
    // Pressed again while sliding, the row goes on from where the slide was heading.
    row.nextArrow()->click();
    row.nextArrow()->click();
    EXPECT_EQ(row.slideTarget(), std::min(bar->maximum(), 3 * VoucherTypeChipRow::kSlideStep));
    for (int i = 0; i < 10; ++i)
        row.slide(true);
    EXPECT_EQ(row.slideTarget(), bar->maximum()) << "the end stops at the last chip";
    ASSERT_TRUE(settled());
    row.previousArrow()->click();
    EXPECT_EQ(row.slideTarget(), bar->maximum() - VoucherTypeChipRow::kSlideStep);
}

} // namespace
} // namespace tv
