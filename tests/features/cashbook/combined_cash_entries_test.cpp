// The cash book's combined list: its own entries, then the ledger's entries as cash entries.
#include "features/cashbook/services/combined_cash_entries.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Builds ledger and cash entries in memory and checks how combined_cash_entries turns the first
// into cash entries and merges both into one list. fromLedger is tested alone for direction,
// category and description; build is tested for what it leaves out, which of two entries with one
// id it keeps, and the order. Both take a lookup that gives a party's name, played here by known.
// The entry type follows from the sub type through typeOf, so the two cannot disagree in a test.
TransactionModel ledgerEntry(const QString& id, TransactionSubType sub, std::optional<QString> customer, std::optional<QString> supplier,
                             std::optional<QString> notes = {}, int day = 1)
{
    TransactionModel t;
    t.id = id;
    t.businessId = "biz";
    t.customerId = std::move(customer);
    t.supplierId = std::move(supplier);
    t.amount = Money::fromRupees(100);
    t.subType = sub;
    t.type = typeOf(sub);
    t.notes = std::move(notes);
    t.transactionDate = QDateTime(QDate(2026, 3, day), QTime(9, 0));
    return t;
}

// The entry date is at midnight, so two entries of one day differ only in the hour they were
// created.
CashEntryModel cashEntry(const QString& id, CashDirection direction, int day, std::optional<QString> partyType = {},
                         std::optional<QString> description = {}, int createdHour = 0)
{
    CashEntryModel c;
    c.id = id;
    c.businessId = "biz";
    c.direction = direction;
    c.amount = Money::fromRupees(10);
    c.category = QStringLiteral("Sales");
    c.partyType = std::move(partyType);
    c.description = std::move(description);
    c.entryDate = QDateTime(QDate(2026, 3, day), QTime(0, 0));
    c.createdAt = QDateTime(QDate(2026, 3, day), QTime(createdHour, 0));
    return c;
}

// The kind and the id must both match: "ali" asked for as a supplier is unknown. No value stands
// for a party that is not loaded.
std::optional<QString> known(PartyKind kind, const QString& id)
{
    if (kind == PartyKind::customer && id == "ali")
        return QStringLiteral("Ali");
    if (kind == PartyKind::supplier && id == "mart")
        return QStringLiteral("Green Mart");
    return std::nullopt;
}

TEST(CombinedCashEntriesTest, LedgerEntriesReadAsCashEntries)
{
    using S = TransactionSubType;
    struct Case {
        const char* what;
        TransactionModel entry;
        CashDirection direction;
        const char* category;
        const char* description;
        const char* partyType;
    };
    // The same sub type can go either way depending on the party: a credit entry is cash out for a
    // customer and cash in for a supplier. The category is the party's name, or "Customer" when
    // the name is not known; without a party it is the notes, and without notes the direction's
    // label. The description prefers the notes and otherwise adds "Payment" to the name.
    const Case cases[] = {
        {"customer pays", ledgerEntry("1", S::paymentReceived, "ali", {}, "Paid"), CashDirection::cashIn, "Ali", "Paid", "customer"},
        {"customer given cash on credit", ledgerEntry("2", S::creditEntry, "ali", {}), CashDirection::cashOut, "Ali", "Ali Payment", "customer"},
        {"customer not loaded", ledgerEntry("3", S::paymentReceived, "zz", {}), CashDirection::cashIn, "Customer", "Customer Payment", "customer"},
        {"supplier without notes", ledgerEntry("4", S::paymentGiven, {}, "mart"), CashDirection::cashOut, "Green Mart", "Green Mart Payment", "supplier"},
        {"supplier credit", ledgerEntry("5", S::creditEntry, {}, "mart"), CashDirection::cashIn, "Green Mart", "Green Mart Payment", "supplier"},
        {"no party, notes", ledgerEntry("6", S::paymentGiven, {}, {}, "Rent"), CashDirection::cashOut, "Rent", "Rent", ""},
        {"no party, no notes", ledgerEntry("7", S::debitEntry, {}, {}), CashDirection::cashIn, "Cash In", "Cash In", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CashEntryModel e = combined_cash_entries::fromLedger(c.entry, known);
        EXPECT_EQ(e.id, c.entry.id);
        EXPECT_EQ(e.direction, c.direction);
        EXPECT_EQ(e.category, QString(c.category));
        // The description is an optional compared with a string, so an entry without any
        // description fails here.
        EXPECT_EQ(e.description, QString(c.description));
        EXPECT_EQ(e.partyType.value_or(QString()), c.partyType);
        EXPECT_EQ(e.amount, Money::fromRupees(100));
    }
}

TEST(CombinedCashEntriesTest, EachIdOnceNewestFirst)
{
    using S = TransactionSubType;
    // The day decides the order first: words (5), mirror (3), then the two of day 2, then plain
    // (1). On day 2 the hour of creation decides, so late (17) comes before early (8). The bank
    // deposit of day 4 would be second but is left out.
    const QList<CashEntryModel> cash{cashEntry("mirror", CashDirection::cashIn, 3, "customer"),
                                     cashEntry("early", CashDirection::cashOut, 2, {}, {}, 8),
                                     cashEntry("late", CashDirection::cashOut, 2, {}, {}, 17),
                                     cashEntry("transfer", CashDirection::cashIn, 4, "bank", "Deposit From Cash Book")};
    // The flag marks an opening balance, not the wording: "words" below has the same words in its
    // notes without the flag, and it stays in the list.
    TransactionModel opening = ledgerEntry("open", S::creditEntry, "ali", {}, "Opening Balance");
    opening.isOpeningBalance = true;
    // The mirror entry shares its id with a cash entry and so must not appear twice. The entry
    // "own" has no party and carries a cashbook party tag in its notes; it is left out as well.
    const QList<TransactionModel> ledger{ledgerEntry("mirror", S::creditEntry, "ali", {}),
                                         opening,
                                         ledgerEntry("words", S::paymentReceived, "ali", {}, "Opening Balance of March", 5),
                                         ledgerEntry("own", S::paymentReceived, {}, {}, "[Party:cashbook::x]"),
                                         ledgerEntry("plain", S::paymentReceived, "ali", {}, {}, 1)};
    const auto list = combined_cash_entries::build(cash, ledger, known);
    QStringList ids;
    for (const CashEntryModel& e : list)
        ids << e.id;
    EXPECT_EQ(ids, (QStringList{"words", "mirror", "late", "early", "plain"}));
    // The ledger's version is a customer's credit entry, which would read as cash out under the
    // category "Ali" on day 1. Cash in, "Sales" and the place of day 3 show that the cash entry
    // was kept.
    EXPECT_EQ(list[1].direction, CashDirection::cashIn) << "the cash entry wins over its ledger mirror";
    EXPECT_EQ(list[1].category, QStringLiteral("Sales"));
    EXPECT_TRUE(combined_cash_entries::build({}, {}, known).isEmpty());
}

// A credit sale's entry (goods, no money) and a payment through a bank never passed the till: the
// cash view leaves them out. A credit sale of 1,000 with 400 paid in cash once moved it by -200.
TEST(CombinedCashEntriesTest, OnlyCashThatPassedTheTillIsInIt)
{
    using S = TransactionSubType;
    TransactionModel goods = ledgerEntry("goods", S::creditEntry, "ali", {}, "Sale Invoice: SV-1 - ");
    goods.paymentMethod = LedgerPaymentMethod::other;
    TransactionModel banked = ledgerEntry("banked", S::paymentReceived, "ali", {});
    banked.paymentMethod = LedgerPaymentMethod::bank;
    // The payment method is left at its default here, and such an entry counts as cash.
    const TransactionModel paidInCash = ledgerEntry("cash", S::paymentReceived, "ali", {});
    QStringList ids;
    // No cash entries are passed in, so what remains was let through from the ledger by its
    // payment method alone.
    for (const CashEntryModel& e : combined_cash_entries::build({}, {goods, banked, paidInCash}, known))
        ids << e.id;
    EXPECT_EQ(ids, QStringList{"cash"});
}

} // namespace
} // namespace tv
