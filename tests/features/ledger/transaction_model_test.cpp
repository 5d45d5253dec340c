// The ledger entry record: how a row of any age reads (type, entry type, payment method, amount,
// dates), what it writes back, edits by copy, labels, and item lines.
#include "features/ledger/models/transaction_item.h"
#include "features/ledger/models/transaction_model.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"

#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

namespace tv {
namespace {

// The literal must be a well-formed JSON object: Qt parses broken text to a null document, whose
// object() is empty, so a typo would read as a row without fields instead of failing here.
QJsonObject entryJson(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(TransactionModelTest, ReadsEveryRowByTheDerivationTable)
{
    // The sign of signedAmount follows the entry type, not the type: a debit row with
    // payment_given expects +100, while a credit row with payment_received expects -100.
    struct Row {
        const char* json;
        const char* type;
        const char* subType;
        const char* method;
        Money signedAmount;
    };
    // The first six rows carry no entry type, so it is derived from the type; a missing type and
    // the unknown "gift" both read as credit. The last rows show that a known entry type stands
    // beside whatever type the row has, and that the unknown method "crypto" falls back to cash
    // while "cheque" is kept.
    const Row rows[] = {
        {R"({"type":"income","amount":100})", "income", "payment_received", "cash", Money::fromRupees(-100)},
        {R"({"type":"expense","amount":100})", "expense", "payment_given", "cash", Money::fromRupees(100)},
        {R"({"type":"debit","amount":100})", "debit", "debit_entry", "cash", Money::fromRupees(-100)},
        {R"({"type":"credit","amount":100})", "credit", "credit_entry", "cash", Money::fromRupees(100)},
        {R"({"amount":100})", "credit", "credit_entry", "cash", Money::fromRupees(100)},
        {R"({"type":"gift","amount":100})", "credit", "credit_entry", "cash", Money::fromRupees(100)},
        // A cash refund stored with an entry type outside the four reads by its type.
        {R"({"type":"expense","sub_type":"refund","amount":100})", "expense", "payment_given", "cash", Money::fromRupees(100)},
        {R"({"type":"credit","sub_type":"payment_received","amount":100})", "credit", "payment_received", "cash", Money::fromRupees(-100)},
        {R"({"type":"debit","sub_type":"payment_given","amount":100,"payment_method":"bank"})", "debit", "payment_given", "bank", Money::fromRupees(100)},
        {R"({"sub_type":"debit_entry","amount":100,"payment_method":"crypto"})", "credit", "debit_entry", "cash", Money::fromRupees(-100)},
        {R"({"sub_type":"credit_entry","amount":100,"payment_method":"cheque"})", "credit", "credit_entry", "cheque", Money::fromRupees(100)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const auto t = TransactionModel::fromJson(entryJson(row.json));
        // Must hold before the dereferences below. An ASSERT leaves the whole test, so the rows
        // after a failing one are not checked.
        ASSERT_TRUE(t);
        EXPECT_EQ(toStoredText(t->type), row.type);
        EXPECT_EQ(toStoredText(t->subType), row.subType);
        EXPECT_EQ(toStoredText(t->paymentMethod), row.method);
        EXPECT_EQ(t->signedAmount(), row.signedAmount);
    }
}

TEST(TransactionModelTest, AmountsDatesAndKeys)
{
    // Set up before the first read, because an entry without a date takes the current time and is
    // compared with this clock below.
    test::FakeClock clock;
    const auto whole = TransactionModel::fromJson(entryJson(R"({"amount":500,"created_at":"2026-01-02T09:00:00"})"));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->amount, Money::fromRupees(500));
    EXPECT_EQ(whole->transactionDate, clock.now()) << "no date: the time of reading";
    EXPECT_EQ(whole->businessId, "");
    EXPECT_TRUE(whole->createdAt);
    // An empty object is still a readable entry: absent fields take defaults, here a zero amount.
    EXPECT_EQ(TransactionModel::fromJson(entryJson(R"({})"))->amount, Money());

    const QJsonObject json = whole->toJson();
    // The count pins the set of fields that travels, so a field added to toJson() has to be
    // counted here too. The opening marker is left out for this unmarked entry, yet a marked one
    // must carry it, as the round trip in the next test shows.
    EXPECT_EQ(json.keys().size(), 13);
    EXPECT_FALSE(json.contains("created_at"));
    EXPECT_FALSE(json.contains("is_opening_balance"));
    EXPECT_FALSE(TransactionModel::fromJson(json)->createdAt) << "what travels has no creation time";
    EXPECT_TRUE(whole->toRow().contains("created_at")) << "the local row keeps it";

    // A field that is present but unreadable refuses the whole row, unlike an absent one, which
    // gets its default.
    EXPECT_FALSE(TransactionModel::fromJson(entryJson(R"({"amount":"ten"})")));
    EXPECT_FALSE(TransactionModel::fromJson(entryJson(R"({"transaction_date":"yesterday"})")));
}

TEST(TransactionModelTest, OpeningBalanceIsTheMarkerNotTheWords)
{
    // The words stand in both text fields, so neither of them may set the flag.
    const auto typed = TransactionModel::fromJson(entryJson(R"({"amount":5,"notes":"Opening Balance","description":"Opening Balance"})"));
    EXPECT_FALSE(typed->isOpeningBalance) << "words a user typed";
    const auto marked = TransactionModel::fromJson(entryJson(R"({"amount":5,"is_opening_balance":1})"));
    EXPECT_TRUE(marked->isOpeningBalance) << "a local row holds the flag as a number";
    // The marker has to survive toJson(), or a reader of that JSON would have nothing but the
    // words to go by.
    EXPECT_TRUE(TransactionModel::fromJson(marked->toJson())->isOpeningBalance);
    EXPECT_TRUE(TransactionModel::fromJson(entryJson(R"({"amount":5,"is_opening_balance":true})"))->isOpeningBalance);
}

TEST(TransactionModelTest, CopyWithKeepsTypeAndHonoursTheClearFlags)
{
    TransactionModel t;
    t.id = "e1";
    t.subType = TransactionSubType::creditEntry;
    t.type = TransactionType::credit;
    t.customerId = "c1";
    t.attachmentUrl = "https://x/bill.jpg";
    t.notes = "rice";
    // Fields left out of the argument keep their values. The store's updateTransaction differs
    // from this plain copy: there the same change from creditEntry to paymentReceived also turns
    // the type into debit.
    const TransactionModel paid = t.copyWith({.subType = TransactionSubType::paymentReceived});
    EXPECT_EQ(paid.type, TransactionType::credit) << "a new entry type does not change the type";
    EXPECT_EQ(paid.subType, TransactionSubType::paymentReceived);
    EXPECT_EQ(paid.notes, "rice");
    // An empty field means "leave as it is", so emptying one needs a flag of its own. When a value
    // and its clear flag come together the flag wins: "c2" and "y" are dropped.
    const TransactionModel cleared = t.copyWith({.customerId = QStringLiteral("c2"), .attachmentUrl = QStringLiteral("y"),
                                                 .clearCustomerId = true, .clearAttachment = true});
    EXPECT_EQ(cleared.customerId, std::nullopt);
    EXPECT_EQ(cleared.attachmentUrl, std::nullopt);
    EXPECT_EQ(cleared.id, "e1");
}

TEST(TransactionModelTest, LabelsAndItemLines)
{
    EXPECT_EQ(typeLabel(TransactionSubType::creditEntry), "Credit Entry");
    EXPECT_EQ(typeLabel(TransactionSubType::paymentReceived), "Payment Received");
    EXPECT_EQ(typeLabel(TransactionSubType::debitEntry), "Debit Entry");
    EXPECT_EQ(typeLabel(TransactionSubType::paymentGiven), "Payment Given");

    const TransactionItem rice{.productId = std::nullopt, .name = "Rice", .quantity = 2.5, .rate = Money::fromRupees(40)};
    const QJsonObject json = rice.toJson();
    // QJsonObject returns its keys sorted, hence the alphabetical list. product_id is written even
    // when the item has none, while an item with no charge or discount of its own writes no key
    // for either.
    EXPECT_EQ(json.keys(), (QStringList{"name", "product_id", "quantity", "rate", "total"}));
    // 2.5 × 40 = 100, written in rupees rather than paisas.
    EXPECT_EQ(json.value("total").toDouble(), 100.0);
    const QString text = TransactionItem::itemsText({rice});
    EXPECT_EQ(TransactionItem::fromItemsText(text), (QList<TransactionItem>{rice}));
    // Plain words and an array of something other than objects both give no list, so a description
    // can hold either free text or item lines and the reader can tell them apart.
    EXPECT_FALSE(TransactionItem::fromItemsText("two bags of rice"));
    EXPECT_FALSE(TransactionItem::fromItemsText("[1, 2]"));

    // Three at 100 less 10: charged 290.00, though its rate of 96.67 makes 290.01.
    TransactionItem basmati{.productId = std::nullopt, .name = "Basmati", .quantity = 3, .rate = Money::fromPaisas(9667)};
    basmati.charge(Money::fromRupees(290));
    basmati.discount = Money::fromRupees(10);
    // The discount is a note beside the charge and is not taken off again: the total stays 290.00
    // and does not become 280.00.
    EXPECT_EQ(basmati.total(), Money::fromRupees(290));
    EXPECT_EQ(TransactionItem::fromItemsText(TransactionItem::itemsText({basmati})), (QList<TransactionItem>{basmati}))
        << "the charged amount and the discount come back";
    // 3 × 9667 paisas = 29001, exactly what quantity and rate give, so this call also drops the
    // 290.00 charged before.
    basmati.charge(Money::fromPaisas(29001));
    EXPECT_FALSE(basmati.charged) << "an amount the rate makes is no figure of its own";
}

} // namespace
} // namespace tv
