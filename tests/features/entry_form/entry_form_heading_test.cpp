// What the entry form calls the entry it holds: the party's column for a party's entry, the cash
// book's direction without one; the category it opens with; the name in its party box.
#include "features/entry_form/services/entry_form_heading.h"
#include "features/entry_form/state/entry_form_notifier.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Handed to the form as its opening moment, so no result here depends on the clock.
const QDateTime kHeadingOpenedAt(QDate(2026, 3, 4), QTime(10, 0));

TEST(EntryFormHeadingTest, TitleCategoryAndPartyBoxFollowTheParty)
{
    struct Row {
        const char* what;
        EntryFormParams params;
        // A party chosen in the box after opening, as opposed to one the opener passes in params;
        // the title has to honour both.
        std::optional<LinkedPartyInfo> picked;
        const char* title;
        const char* category;
        const char* partyBox;
    };
    using T = TransactionSubType;
    // One entry type reads differently by party: creditEntry is "YOU GAVE" for a customer, "YOU
    // GOT" for a supplier and "Cash Out" with neither. A bank account fills the party box but does
    // not count as a party for the title, so HBL alone stays "Cash In". "Sales" goes with
    // paymentReceived, "Expense" with money out that has no party, and "Other" with the rest.
    const Row rows[] = {
        {"gave to a customer", {.initialSubType = T::creditEntry, .customerId = "c1", .customerName = "Ali"}, {}, "YOU GAVE", "Other", "Ali"},
        {"got from a customer", {.initialSubType = T::paymentReceived, .customerId = "c1", .customerName = "Ali"}, {}, "YOU GOT", "Sales", "Ali"},
        {"money given to a customer", {.initialSubType = T::paymentGiven, .customerId = "c1", .customerName = "Ali"}, {}, "YOU GAVE",
         "Other", "Ali"},
        {"got from a supplier", {.initialSubType = T::creditEntry, .supplierId = "s1", .supplierName = "City Traders"}, {}, "YOU GOT",
         "Other", "City Traders"},
        {"gave to a supplier", {.initialSubType = T::debitEntry, .supplierId = "s1", .supplierName = "City Traders"}, {}, "YOU GAVE",
         "Other", "City Traders"},
        {"a customer picked in the box", {.initialSubType = T::creditEntry}, LinkedPartyInfo{"customer", "c2", "Khalid"}, "YOU GAVE",
         "Other", "Khalid"},
        {"cash in without party", {.initialSubType = T::paymentReceived}, {}, "Cash In", "Sales", ""},
        {"cash out without party", {.initialSubType = T::creditEntry}, {}, "Cash Out", "Expense", ""},
        {"paid to a supplier from a bank account", {.initialSubType = T::paymentGiven, .bankId = "b1", .bankName = "HBL"},
         LinkedPartyInfo{"supplier", "s1", "City Traders"}, "YOU GAVE", "Other", "City Traders"},
        {"a customer's payment into a bank account", {.initialSubType = T::paymentReceived, .bankId = "b1", .bankName = "HBL"},
         LinkedPartyInfo{"customer", "c1", "Ali"}, "YOU GOT", "Sales", "Ali"},
        {"a bank account alone", {.initialSubType = T::paymentReceived, .bankId = "b1", .bankName = "HBL"},
         LinkedPartyInfo{"bank", "b1", "HBL"}, "Cash In", "Sales", "HBL"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EntryFormNotifier form(row.params, {}, kHeadingOpenedAt);
        // The pick comes before the state is read, because it can move the category as well as the
        // party.
        if (row.picked)
            form.chooseParty(*row.picked);
        const EntryFormState& s = form.state();
        EXPECT_EQ(s.category.toStdString(), row.category);
        // Title and party box take the params beside the state: in the first rows the party is
        // known from the opener alone, with nothing picked.
        EXPECT_EQ(EntryFormHeading::title(s, row.params).toStdString(), row.title);
        EXPECT_EQ(EntryFormHeading::partyBoxName(s, row.params).toStdString(), row.partyBox);
    }
}

// The category follows the party only while the user has not chosen one.
TEST(EntryFormHeadingTest, APickedPartyMovesOnlyACategoryTheUserLeftAlone)
{
    const LinkedPartyInfo khalid{"customer", "c2", "Khalid"};
    // Without a party creditEntry opens as "Expense"; picking a customer makes it "Other", and
    // clearing the pick works the category out again.
    EntryFormNotifier untouched({.initialSubType = TransactionSubType::creditEntry}, {}, kHeadingOpenedAt);
    EXPECT_EQ(untouched.state().category, "Expense");
    untouched.chooseParty(khalid);
    EXPECT_EQ(untouched.state().category, "Other");
    untouched.clearParty();
    EXPECT_EQ(untouched.state().category, "Expense") << "cash out without party again";

    EntryFormNotifier chosen({.initialSubType = TransactionSubType::creditEntry}, {}, kHeadingOpenedAt);
    // Set before the party is picked: this is the choice the pick must leave alone, where the
    // untouched form above moved to "Other".
    chosen.setCategory("Salary");
    chosen.chooseParty(khalid);
    EXPECT_EQ(chosen.state().category, "Salary");
}

} // namespace
} // namespace tv
