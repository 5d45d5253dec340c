// What the home's newest entries are called, by the kind of their party and their entry type, and
// the column of the party's ledger they stand in.
#include "features/dashboard/services/recent_entry_label.h"

#include "features/ledger/models/transaction_model.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(RecentEntryLabelTest, ByThePartysKindAndTheEntryType)
{
    enum class Party { customer, supplier, none };
    const struct {
        Party party;
        TransactionSubType subType;
        const char* description;
        bool gave;
    } cases[] = {
        {Party::customer, TransactionSubType::creditEntry, "Credit Sale", true},
        {Party::customer, TransactionSubType::paymentReceived, "Payment Received", false},
        {Party::customer, TransactionSubType::debitEntry, "Sales Return", false},
        {Party::customer, TransactionSubType::paymentGiven, "Payment Given", true},
        {Party::supplier, TransactionSubType::creditEntry, "Purchase", false},
        {Party::supplier, TransactionSubType::debitEntry, "Payment Made", true},
        // By the sign rule a supplier's payment received lowers what the business owes them.
        {Party::supplier, TransactionSubType::paymentReceived, "Payment Made", true},
        {Party::supplier, TransactionSubType::paymentGiven, "Payment Received", false},
        {Party::none, TransactionSubType::paymentReceived, "Cash In", false},
        {Party::none, TransactionSubType::paymentGiven, "Cash Out", true},
    };
    for (const auto& c : cases) {
        TransactionModel e;
        e.subType = c.subType;
        e.type = typeOf(c.subType);
        if (c.party == Party::customer)
            e.customerId = QStringLiteral("c1");
        if (c.party == Party::supplier)
            e.supplierId = QStringLiteral("s1");
        const RecentEntryLabel label = recent_entry_label::of(e);
        SCOPED_TRACE(toStoredText(c.subType).toStdString() + " of " + std::to_string(int(c.party)));
        EXPECT_EQ(label.description, QString::fromLatin1(c.description));
        EXPECT_EQ(label.gave, c.gave);
    }
}

} // namespace
} // namespace tv
