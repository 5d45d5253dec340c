// What the entry form calls the entry it holds: the party's column for a party's entry, the cash
// book's direction without one; the category it opens with; the name in its party box.
#include "features/entry_form/services/entry_form_heading.h"
#include "features/entry_form/services/entry_form_prefill.h"
#include "features/entry_form/services/entry_party_choice.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(EntryFormHeadingTest, TitleCategoryAndPartyBoxFollowTheParty)
{
    struct Row {
        const char* what;
        EntryFormParams params;
        std::optional<LinkedPartyInfo> picked;
        const char* title;
        const char* category;
        const char* partyBox;
    };
    using T = TransactionSubType;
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
         "Expense", "Khalid"},
        {"cash in without party", {.initialSubType = T::paymentReceived}, {}, "Cash In", "Sales", ""},
        {"cash out without party", {.initialSubType = T::creditEntry}, {}, "Cash Out", "Expense", ""},
        {"a bank account alone", {.initialSubType = T::paymentReceived, .bankId = "b1", .bankName = "HBL"},
         LinkedPartyInfo{"bank", "b1", "HBL"}, "Cash In", "Sales", "HBL"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EntryFormState s = EntryFormPrefill::open(row.params, {}, QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
        // The category is chosen as the form opens, before any party is picked.
        EXPECT_EQ(s.category.toStdString(), row.category);
        if (row.picked)
            EntryPartyChoice::choose(s, row.params, *row.picked);
        EXPECT_EQ(EntryFormHeading::title(s, row.params).toStdString(), row.title);
        EXPECT_EQ(EntryFormHeading::partyBoxName(s, row.params).toStdString(), row.partyBox);
    }
}

} // namespace
} // namespace tv
