// The combined entry list: every movement once, cash-book entries and expenses as ledger
// entries with their party, and one added entry placed exactly where a rebuild puts it.
#include "features/cashbook/models/cash_entry_model.h"
#include "features/expenses/models/expense_entry_model.h"
#include "features/ledger/services/combined_entry_list.h"

#include <gtest/gtest.h>

namespace tv::combined_entry_list_test {
namespace {

const QString kAli = QStringLiteral("c-ali");
const QString kKhalid = QStringLiteral("c-khalid");
const QString kAliTwo = QStringLiteral("c-ali-2");
const QString kMart = QStringLiteral("s-mart");

QDateTime day(int d, int hour = 10) { return QDateTime(QDate(2026, 3, d), QTime(hour, 0)); }

TransactionModel ledger(const QString& id, qint64 rupees, TransactionSubType sub, int d, std::optional<QString> customer = {},
                        std::optional<QString> notes = {})
{
    TransactionModel t;
    t.id = id;
    t.amount = Money::fromRupees(rupees);
    t.subType = sub;
    t.type = typeOf(sub);
    t.customerId = customer;
    t.notes = notes;
    t.transactionDate = day(d);
    t.createdAt = day(d);
    return t;
}

CashEntryModel cash(const QString& id, qint64 rupees, CashDirection dir, int d, std::optional<QString> partyType = {},
                    std::optional<QString> partyId = {}, std::optional<QString> description = {}, std::optional<QString> category = {})
{
    CashEntryModel c;
    c.id = id;
    c.businessId = "biz";
    c.direction = dir;
    c.amount = Money::fromRupees(rupees);
    c.partyType = partyType;
    c.partyId = partyId;
    c.description = description;
    c.category = category;
    c.entryDate = day(d);
    c.createdAt = day(d);
    return c;
}

ExpenseEntryModel expense(const QString& id, qint64 rupees, QDateTime date, std::optional<QDateTime> created = {},
                          std::optional<QString> description = {})
{
    ExpenseEntryModel e;
    e.id = id;
    e.businessId = "biz";
    e.expenseAccountId = "acc";
    e.amount = Money::fromRupees(rupees);
    e.expenseDate = date;
    e.createdAt = created;
    e.description = description;
    return e;
}

LedgerParty party(const QString& id, const QString& name)
{
    return {id, "biz", name, {}, {}, {}, false};
}

class CombinedEntryListTest : public ::testing::Test {
protected:
    QList<TransactionModel> entries;
    QList<CashEntryModel> cashBook;
    QList<ExpenseEntryModel> expenses;
    QList<LedgerParty> customers{party(kAli, "Ali"), party(kKhalid, "Khalid")};
    QList<LedgerParty> suppliers{party(kMart, "Green Mart")};
    QSet<QString> deleted;

    CombinedEntryList::Sources sources()
    {
        return {&entries, &cashBook, &expenses, &customers, &suppliers, [this](const QString& id) { return deleted.contains(id); }};
    }
    QList<TransactionModel> built()
    {
        CombinedEntryList list;
        list.rebuild(sources());
        return list.entries();
    }
    std::optional<TransactionModel> only(const QString& id)
    {
        std::optional<TransactionModel> found;
        for (const TransactionModel& t : built()) {
            if (t.id != id)
                continue;
            EXPECT_FALSE(found) << "shown twice: " << id.toStdString();
            found = t;
        }
        return found;
    }
};

TEST_F(CombinedEntryListTest, CashBookEntriesShowWithTheirPartyAndEntryType)
{
    struct Row {
        const char* what;
        CashEntryModel entry;
        std::optional<QString> customer;
        std::optional<QString> supplier;
        TransactionSubType sub;
        TransactionType type;
        const char* notes;
    };
    const Row rows[] = {
        {"money from a customer", cash("x", 100, CashDirection::cashIn, 2, "customer", kAli, "rent"), kAli, {},
         TransactionSubType::paymentReceived, TransactionType::income, "rent"},
        {"money to a customer", cash("x", 100, CashDirection::cashOut, 2, "customer", kAli), kAli, {}, TransactionSubType::creditEntry,
         TransactionType::expense, "Cash Book Entry"},
        {"a customer type with a supplier's id", cash("x", 100, CashDirection::cashOut, 2, "customer", kMart), {}, kMart,
         TransactionSubType::debitEntry, TransactionType::expense, "Cash Book Entry"},
        {"money from a supplier", cash("x", 100, CashDirection::cashIn, 2, "supplier", kMart, {}, "Refund"), {}, kMart,
         TransactionSubType::creditEntry, TransactionType::income, "Refund"},
        {"an id in no list keeps its type", cash("x", 100, CashDirection::cashIn, 2, "supplier", "s-gone"), {}, QString("s-gone"),
         TransactionSubType::creditEntry, TransactionType::income, "Cash Book Entry"},
        {"a tag with an id", cash("x", 100, CashDirection::cashIn, 2, {}, {}, "paid [Party:customer:" + kKhalid + ":Khalid]"), kKhalid, {},
         TransactionSubType::paymentReceived, TransactionType::income, nullptr},
        {"a tag without an id, by the whole name", cash("x", 100, CashDirection::cashOut, 2, {}, {}, "[Party:supplier::green mart ]"), {},
         kMart, TransactionSubType::debitEntry, TransactionType::expense, nullptr},
        {"a description that is a customer's name", cash("x", 100, CashDirection::cashIn, 2, {}, {}, " KHALID "), kKhalid, {},
         TransactionSubType::paymentReceived, TransactionType::income, " KHALID "},
        {"a category that is a supplier's name", cash("x", 100, CashDirection::cashOut, 2, {}, {}, {}, "Green Mart"), {}, kMart,
         TransactionSubType::debitEntry, TransactionType::expense, "Green Mart"},
        // "Ali" inside "Khalid", or a name inside a sentence, names no one.
        {"a name inside other words", cash("x", 100, CashDirection::cashIn, 2, {}, {}, "paid by Ali at Khalid's shop"), {}, {},
         TransactionSubType::paymentReceived, TransactionType::income, "paid by Ali at Khalid's shop"},
        {"no party, money out", cash("x", 100, CashDirection::cashOut, 2), {}, {}, TransactionSubType::debitEntry, TransactionType::expense,
         "Cash Book Entry"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        cashBook = {row.entry};
        const auto t = only("x");
        ASSERT_TRUE(t);
        EXPECT_EQ(t->customerId, row.customer);
        EXPECT_EQ(t->supplierId, row.supplier);
        EXPECT_EQ(t->subType, row.sub);
        EXPECT_EQ(t->type, row.type);
        EXPECT_EQ(t->paymentMethod, LedgerPaymentMethod::cash);
        if (row.notes) {
            EXPECT_EQ(t->notes, QString(row.notes));
        }
        EXPECT_EQ(t->description, std::nullopt);
        EXPECT_EQ(t->transactionDate, day(2));
    }
}

TEST_F(CombinedEntryListTest, TwoPartiesOfOneNameAreNotGuessedBetween)
{
    customers.append(party(kAliTwo, "ali"));
    cashBook = {cash("tag", 100, CashDirection::cashIn, 2, {}, {}, "[Party:customer::Ali]"), cash("name", 50, CashDirection::cashIn, 2, {}, {}, "Ali")};
    for (const char* id : {"tag", "name"}) {
        SCOPED_TRACE(id);
        const auto t = only(id);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->customerId, std::nullopt);
        EXPECT_EQ(t->subType, TransactionSubType::paymentReceived);
    }
}

TEST_F(CombinedEntryListTest, EachMovementShowsOnce)
{
    entries = {ledger("sale", 500, TransactionSubType::creditEntry, 5, kAli), ledger("dup", 70, TransactionSubType::creditEntry, 4, kAli, "first"),
               ledger("dup", 80, TransactionSubType::creditEntry, 4, kAli, "second")};
    cashBook = {cash("sale", 500, CashDirection::cashOut, 5, "customer", kAli, "Sales"), cash("gone", 10, CashDirection::cashIn, 3),
                cash("both", 20, CashDirection::cashIn, 3)};
    expenses = {expense("both", 20, day(3), day(3)), expense("rent", 900, day(1), day(1))};
    deleted = {"gone"};
    const auto list = built();
    QStringList ids;
    for (const auto& t : list)
        ids << t.id;
    EXPECT_EQ(ids, (QStringList{"sale", "dup", "both", "rent"}));
    EXPECT_EQ(only("sale")->type, TransactionType::credit) << "the ledger entry, not its cash mirror";
    EXPECT_EQ(only("dup")->notes, "first") << "the first in the store's order";
    EXPECT_EQ(only("both")->type, TransactionType::income) << "the cash-book entry before the expense";
    const auto rent = only("rent");
    EXPECT_EQ(rent->subType, TransactionSubType::paymentGiven);
    EXPECT_EQ(rent->type, TransactionType::expense);
    EXPECT_EQ(rent->notes, "Expense");
    EXPECT_FALSE(rent->customerId || rent->supplierId);
}

TEST_F(CombinedEntryListTest, LedgerEntriesGetThePartyTheirTagOrCashMirrorNames)
{
    entries = {ledger("tagged", 100, TransactionSubType::creditEntry, 3, {}, "rice [Party:customer:" + kKhalid + ":Khalid]"),
               ledger("mirrored", 60, TransactionSubType::paymentReceived, 2),
               ledger("named", 40, TransactionSubType::creditEntry, 1, {}, "Khalid")};
    cashBook = {cash("mirrored", 60, CashDirection::cashIn, 2, "customer", kAli)};
    EXPECT_EQ(only("tagged")->customerId, kKhalid);
    EXPECT_EQ(only("mirrored")->customerId, kAli);
    EXPECT_EQ(only("mirrored")->type, TransactionType::debit) << "still the ledger entry";
    EXPECT_EQ(only("named")->customerId, std::nullopt) << "free text in a ledger entry names no one";
}

TEST_F(CombinedEntryListTest, NewestFirstByDateThenCreationTime)
{
    const QDateTime today = day(10, 0);
    TransactionModel early = ledger("early", 1, TransactionSubType::creditEntry, 10);
    early.transactionDate = today;
    early.createdAt = today.addSecs(3600);
    TransactionModel late = early;
    late.id = "late";
    late.createdAt = today.addSecs(7200);
    entries = {early, late};
    // No creation time: its date stands in, so it sorts before both.
    expenses = {expense("exp", 5, today.addSecs(10800))};
    const auto list = built();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].id, "exp");
    EXPECT_EQ(list[0].createdAt, today.addSecs(10800)) << "shown with its expense date as its creation time";
    EXPECT_EQ(list[1].id, "late");
    EXPECT_EQ(list[2].id, "early");
}

TEST_F(CombinedEntryListTest, AnAddedEntryLandsWhereARebuildPutsIt)
{
    entries = {ledger("a", 100, TransactionSubType::creditEntry, 9, kAli), ledger("b", 50, TransactionSubType::paymentReceived, 5, kKhalid),
               ledger("c", 30, TransactionSubType::creditEntry, 1, {}, {})};
    cashBook = {cash("cx", 20, CashDirection::cashIn, 6, {}, {}, "Khalid"), cash("c", 30, CashDirection::cashOut, 1, "customer", kAli)};
    expenses = {expense("e", 15, day(7), day(7))};
    CombinedEntryList list;
    list.rebuild(sources());

    struct Step {
        const char* what;
        TransactionModel entry;
        bool placed;
    };
    const Step steps[] = {
        {"newest", ledger("n1", 10, TransactionSubType::creditEntry, 12, kAli), true},
        {"back-dated, between others", ledger("n2", 10, TransactionSubType::paymentReceived, 6, {}, "[Party:customer:" + kKhalid + ":Khalid]"), true},
        {"same date and time as another", ledger("n3", 10, TransactionSubType::creditEntry, 5, kKhalid), true},
        {"an id already listed", ledger("a", 10, TransactionSubType::creditEntry, 12, kAli), false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const auto placed = list.addLedgerEntry(s.entry);
        entries.prepend(s.entry);
        EXPECT_EQ(placed.has_value(), s.placed);
        if (!placed) {
            list.rebuild(sources());
            continue;
        }
        EXPECT_EQ(list.entries(), built());
    }

    // The cash mirror of an entry with a party of its own changes nothing; a new cash-book entry
    // is placed.
    TransactionModel mirrored;
    cashBook.prepend(cash("n1", 10, CashDirection::cashOut, 12, "customer", kAli));
    EXPECT_EQ(list.cashChanged(sources(), &mirrored), CombinedEntryList::Change::none);
    cashBook.prepend(cash("cy", 25, CashDirection::cashOut, 8, "supplier", kMart));
    EXPECT_EQ(list.cashChanged(sources(), &mirrored), CombinedEntryList::Change::added);
    EXPECT_EQ(mirrored.supplierId, kMart);
    EXPECT_EQ(list.entries(), built());
    // A removed cash-book entry rebuilds.
    cashBook.removeFirst();
    EXPECT_EQ(list.cashChanged(sources()), CombinedEntryList::Change::rebuilt);
    EXPECT_EQ(list.entries(), built());

    // Parties: a rename that gives the cash-book entry "Khalid" no owner rebuilds; another does not.
    suppliers.append(party("s-new", "New Supplier"));
    EXPECT_EQ(list.partiesChanged(sources()), CombinedEntryList::Change::none);
    customers[1].name = "Khalid Bhai";
    EXPECT_EQ(list.partiesChanged(sources()), CombinedEntryList::Change::rebuilt);
    EXPECT_EQ(list.entries(), built());
}

} // namespace
} // namespace tv::combined_entry_list_test
