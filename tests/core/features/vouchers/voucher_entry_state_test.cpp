// The voucher the entry form hands over: an edit keeps who made the voucher, a copy does not.
#include "features/vouchers/services/voucher_entry_state.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(VoucherEntryStateTest, AnEditKeepsItsMakerACopyLeavesItToTheSave)
{
    VoucherModel draft;
    draft.id = QStringLiteral("6f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9");
    draft.voucherType = VoucherType::receipt;
    draft.voucherNumber = QStringLiteral("RV-202612-0042");
    draft.status = VoucherModel::kDraft;
    draft.createdBy = QStringLiteral("Ali");
    draft.totalAmount = *Money::fromDouble(700);
    VoucherModel copy = draft;
    copy.id.clear();
    copy.voucherNumber.clear();
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* name;
        VoucherModel opened;
        std::optional<QString> createdBy;
    };
    const Case cases[] = {
        {"an edited draft keeps who created it", draft, QStringLiteral("Ali")},
        {"a duplicate is made by whoever saves it", copy, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VoucherEntryState state(std::nullopt, c.opened, now);
        for (const bool post : {true, false})
            EXPECT_EQ(state.toSave(post, now).createdBy, c.createdBy);
    }
    EXPECT_FALSE(VoucherEntryState(VoucherType::sales, std::nullopt, now).toSave(true, now).createdBy) << "a new voucher";
}

} // namespace
} // namespace tv
