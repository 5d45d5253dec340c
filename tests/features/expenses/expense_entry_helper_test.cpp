// The direction tag of an expense entry: read, written and removed alike in any letter case; an
// entry without one goes by its category.
#include "features/expenses/models/expense_entry_helper.h"
#include "features/expenses/models/expense_entry_model.h"

#include <gtest/gtest.h>

#include <optional>

namespace tv {
namespace {

// Checks how an entry's direction is found and how its tag is put into and taken out of the notes.
// The first test gives isCashIn pairs of description and category. The second runs the same notes
// through stripTypeTag and buildNotesWithType, then hands the built text back to isCashIn, so the
// writer and the reader of the tag must agree on its form.
TEST(ExpenseEntryHelperTest, IsCashIn)
{
    struct Row {
        const char* what;
        std::optional<QString> description;
        std::optional<QString> category;
        bool cashIn;
    };
    // A tag outranks the category, and a cash-in tag outranks a cash-out tag when both are there.
    // The category is compared without its outer blanks and in any letter case. The brackets
    // belong to the tag: "Type:cash_in" without them is plain text, so the category Rent decides.
    const Row rows[] = {
        {"the cash-in tag", "Rent back [Type:cash_in]", "Rent", true},
        {"the cash-out tag over a cash-in category", "Stock [Type:cash_out]", "Sales", false},
        {"the cash-in tag in capitals", "Refund [TYPE:CASH_IN]", "Rent", true},
        {"the cash-out tag in capitals over a cash-in category", "[TYPE:CASH_OUT]", "Loan", false},
        {"the older cash-in tag in small letters", "[cash in]", std::nullopt, true},
        {"both tags: money in", "[Type:cash_out] [Cash In]", std::nullopt, true},
        {"no tag, a cash-in category with spaces and capitals", "Counter sale", "  SALES ", true},
        {"no tag, each cash-in category", std::nullopt, "Payment Received", true},
        {"no tag, loan", std::nullopt, "loan", true},
        {"no tag, investment", std::nullopt, "Investment", true},
        {"no tag, cash in", std::nullopt, "Cash In", true},
        {"no tag, another category", "Bijli", "Electricity", false},
        {"nothing at all", std::nullopt, std::nullopt, false},
        {"a tag-like word is no tag", "Type:cash_in", "Rent", false},
    };
    for (const Row& r : rows) {
        ExpenseEntryModel e;
        e.description = r.description;
        e.category = r.category;
        EXPECT_EQ(ExpenseEntryHelper::isCashIn(e), r.cashIn) << r.what;
    }
}

TEST(ExpenseEntryHelperTest, StripAndBuildTheTag)
{
    struct Row {
        const char* what;
        QString notes;
        bool cashIn;
        QString stripped;
        QString built;
    };
    // Outer blanks are trimmed after the tags are removed, inner ones are left alone: "[Cash Out]
    // a [type:cash_in] b [cash out]" loses three tags and becomes "a  b" with two blanks. With
    // nothing left over, the built text is the tag alone, without a leading blank.
    const Row rows[] = {
        {"empty", "", false, "", "[Type:cash_out]"},
        {"blank", "   ", true, "", "[Type:cash_in]"},
        {"a note", "Bijli bill", false, "Bijli bill", "Bijli bill [Type:cash_out]"},
        {"the other direction replaces the tag", "Bijli bill [Type:cash_out]", true, "Bijli bill", "Bijli bill [Type:cash_in]"},
        {"an older tag becomes the current one", "Tea [Cash In]", false, "Tea", "Tea [Type:cash_out]"},
        {"a tag in capitals is taken out", "Tea [TYPE:CASH_IN]", true, "Tea", "Tea [Type:cash_in]"},
        {"a tag between words leaves both spaces", "Tea [Type:cash_out] milk", false, "Tea  milk", "Tea  milk [Type:cash_out]"},
        {"every tag goes", "[Cash Out] a [type:cash_in] b [cash out]", true, "a  b", "a  b [Type:cash_in]"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(ExpenseEntryHelper::stripTypeTag(r.notes), r.stripped);
        // Given the raw notes, not the stripped ones, so building has to remove an old tag by
        // itself; otherwise notes could end up with two directions.
        const QString built = ExpenseEntryHelper::buildNotesWithType(r.notes, r.cashIn);
        EXPECT_EQ(built, r.built);
        ExpenseEntryModel e;
        e.description = built;
        // No category is set, so the answer can come only from the tag just written.
        EXPECT_EQ(ExpenseEntryHelper::isCashIn(e), r.cashIn) << "what is written reads back";
    }
}

} // namespace
} // namespace tv
