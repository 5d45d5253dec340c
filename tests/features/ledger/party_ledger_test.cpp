// The one ledger engine: the sign rule per kind of party, which entries belong to whom, the
// opening-balance fallback, running balances and totals, and the index kept per added entry.
#include "features/ledger/services/party_ledger.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Customer ids here share one second group and supplier ids another, so an id in a failure message
// shows which list it came from. Two of the customers are called Ali on purpose, so a match by
// name alone cannot tell them apart.
const QString kAli = QStringLiteral("7d5e0c4a-1111-4a1b-9c0d-000000000001");
const QString kKhalid = QStringLiteral("7d5e0c4a-1111-4a1b-9c0d-000000000002");
const QString kAliTwo = QStringLiteral("7d5e0c4a-1111-4a1b-9c0d-000000000003");
const QString kAliSupplier = QStringLiteral("7d5e0c4a-2222-4a1b-9c0d-000000000004");
const QString kMart = QStringLiteral("7d5e0c4a-2222-4a1b-9c0d-000000000005");

using test::rs;

// The amount carries no sign: whether it raises or lowers a balance follows from the sub type and
// from which party column is filled. With both columns left empty, only the notes can name a
// party.
TransactionModel entry(const QString& id, qint64 rupees, TransactionSubType sub, std::optional<QString> customer = {},
                       std::optional<QString> supplier = {}, std::optional<QString> notes = {}, int day = 1)
{
    TransactionModel t;
    t.id = id;
    t.amount = rs(rupees);
    t.subType = sub;
    // The type is derived from the sub type, so a test cannot build an entry whose two fields
    // disagree.
    t.type = typeOf(sub);
    t.customerId = customer;
    t.supplierId = supplier;
    t.notes = notes;
    // The day counts within March 2026, so it must lie between 1 and 31. Entries that leave it out
    // share the first of the month and have no order by date among themselves; a test that checks
    // order has to pass days or set the times itself.
    t.transactionDate = QDateTime(QDate(2026, 3, day), QTime(10, 0));
    return t;
}

// The cached balance is zero unless given, so a test that leaves it out sees figures that come
// from entries alone.
LedgerParty party(const QString& id, const QString& name, const QString& phone, qint64 cached = 0)
{
    // The values are matched to the fields by position, so a field inserted into LedgerParty
    // shifts them. The final false leaves the party unarchived; a test that needs an archived one
    // sets the flag afterwards.
    return {id, QStringLiteral("biz"), name, phone, rs(cached), QDateTime(QDate(2026, 1, 5), QTime(9, 0)), false};
}

TEST(PartyLedgerTest, SignRuleTablePerKindOfParty)
{
    // Each row writes one entry of 100 for one side and reads it back from both. The two expected
    // values are opposites: goods given on credit to a customer are +100 in the customer ledger
    // and -100 in the supplier ledger.
    struct Row {
        const char* what;
        PartyKind writtenFor;
        TransactionSubType sub;
        qint64 asCustomer; // the same person's balance in the customer ledger
        qint64 asSupplier; // and in the supplier ledger
    };
    // Positive for a customer: they owe the shop; positive for a supplier: the shop owes them.
    const Row rows[] = {
        {"customer: you gave", PartyKind::customer, TransactionSubType::creditEntry, 100, -100},
        {"customer: you got", PartyKind::customer, TransactionSubType::paymentReceived, -100, 100},
        {"customer: debit entry", PartyKind::customer, TransactionSubType::debitEntry, -100, 100},
        {"customer: payment given", PartyKind::customer, TransactionSubType::paymentGiven, 100, -100},
        {"supplier: you got goods", PartyKind::supplier, TransactionSubType::creditEntry, -100, 100},
        {"supplier: you gave", PartyKind::supplier, TransactionSubType::debitEntry, 100, -100},
        {"supplier: payment given", PartyKind::supplier, TransactionSubType::paymentGiven, -100, 100},
        {"supplier: payment received", PartyKind::supplier, TransactionSubType::paymentReceived, 100, -100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new ledger for each row keeps the entry of the row before out of the balances.
        PartyLedger ledger;
        // One person, both a customer and a supplier: the same phone written two ways.
        ledger.setParties(PartyKind::customer, {party(kAli, "Ali", "0300-1234567")});
        // The ids and names differ between the two lists, so the phone is the only link, and it
        // has to match despite the dash, the spaces and the country prefix.
        ledger.setParties(PartyKind::supplier, {party(kAliSupplier, "Ali Traders", "+92 300 1234567")});
        const bool forCustomer = row.writtenFor == PartyKind::customer;
        // Just one party column is filled. The balance on the other side can therefore come only
        // from joining the two parties by phone.
        ledger.setEntries({entry("e1", 100, row.sub, forCustomer ? std::optional(kAli) : std::nullopt,
                                 forCustomer ? std::nullopt : std::optional(kAliSupplier))});
        EXPECT_EQ(ledger.balanceOf(PartyKind::customer, kAli), rs(row.asCustomer));
        EXPECT_EQ(ledger.balanceOf(PartyKind::supplier, kAliSupplier), rs(row.asSupplier));
        // For the supplier rows this finds the entry through the joined supplier, as it carries no
        // customer id.
        EXPECT_EQ(ledger.entriesOf(PartyKind::customer, kAli).size(), 1) << "counted once";
    }
}

// GoogleTest builds a new fixture object for each test, so a test may replace the party lists or
// add entries without affecting the others.
class PartyMatchingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ali and Khalid; a second Ali with another phone; Ali is also a supplier (same phone).
        ledger.setParties(PartyKind::customer, {party(kAli, "Ali", "0300 1234567"), party(kKhalid, "Khalid", "0321 7654321"),
                                                party(kAliTwo, "Ali", "0333 5550000")});
        // Green Mart has an empty phone, which must not count as equal to another missing phone.
        ledger.setParties(PartyKind::supplier, {party(kAliSupplier, "Ali Traders", "03001234567"), party(kMart, "Green Mart", "")});
        ledger.setEntries({
            entry("k1", 500, TransactionSubType::creditEntry, kKhalid, {}, "Khalid bought rice"),
            entry("a1", 200, TransactionSubType::creditEntry, kAli, {}, "Ali on credit"),
            entry("a2", 70, TransactionSubType::creditEntry, kAliTwo),
            entry("s1", 300, TransactionSubType::creditEntry, {}, kAliSupplier),
            // Only the notes name the party, by a tag without id and by free text.
            entry("t1", 40, TransactionSubType::creditEntry, {}, {}, "[Party:customer::khalid ]"),
            entry("f1", 9, TransactionSubType::creditEntry, {}, {}, "paid by Ali at Khalid's shop"),
            // A tag naming Ali by id, on an entry without party columns.
            entry("t2", 25, TransactionSubType::paymentReceived, {}, {}, "cash [Party:customer:" + kAli + ":Ali]"),
        });
    }
    PartyLedger ledger;
};

// An entry reaches a party by the id in its column, by a tag in its notes, or through the same
// person's other side. The row for Ali the customer uses all three: a1 by column, t2 by tag and s1
// by phone.
TEST_F(PartyMatchingTest, OnlyExactMatchesCollectEntries)
{
    struct Row {
        const char* what;
        PartyKind kind;
        QString id;
        QStringList entries;
        qint64 balance;
    };
    // The balances are written as sums to show each entry's share. Ali comes to -125 as a customer
    // and +125 as a supplier, from the same three entries; Khalid's 540 is 500 by id plus 40 by
    // the tag.
    const Row rows[] = {
        // "Ali" inside "Khalid" or in free text collects nothing; the tag by id does.
        {"Ali the customer also gets his supplier side", PartyKind::customer, kAli, {"a1", "s1", "t2"}, 200 - 300 - 25},
        {"Khalid by id and by the whole name of an id-less tag", PartyKind::customer, kKhalid, {"k1", "t1"}, 540},
        {"the other Ali stays apart", PartyKind::customer, kAliTwo, {"a2"}, 70},
        {"Ali the supplier gets his customer side reversed", PartyKind::supplier, kAliSupplier, {"a1", "s1", "t2"}, 300 - 200 + 25},
        {"a supplier with no phone matches no one", PartyKind::supplier, kMart, {}, 0},
        {"an id in no list gets only what names it", PartyKind::customer, "ghost", {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QStringList ids;
        for (const TransactionModel& t : ledger.entriesOf(row.kind, row.id))
            ids.append(t.id);
        // These entries share one date, so the test compares which ones were collected and leaves
        // their order open.
        ids.sort();
        QStringList want = row.entries;
        want.sort();
        EXPECT_EQ(ids, want);
        EXPECT_EQ(ledger.balanceOf(row.kind, row.id), rs(row.balance));
    }
}

// A match on the phone needs more than six digits; otherwise short or partial numbers would merge
// the accounts of different people.
TEST_F(PartyMatchingTest, APhoneOfSixDigitsJoinsNoOne)
{
    // The party lists are replaced after the entries were set, so the ledger has to work out the
    // links again from the entries it already holds.
    ledger.setParties(PartyKind::customer, {party(kAli, "Ali", "123456")});
    ledger.setParties(PartyKind::supplier, {party(kAliSupplier, "Ali", "123456")});
    // Only s1 remains for the supplier. Had the two been joined, a1 and t2 would count as well and
    // give 300 - 200 + 25 = 125.
    EXPECT_EQ(ledger.balanceOf(PartyKind::supplier, kAliSupplier), rs(300)) << "same name and a short phone: still two people";
}

TEST_F(PartyMatchingTest, AnAddedEntryUpdatesOnlyTheBalancesItNames)
{
    // Both balances are read before the entry is added, so the checks below measure the change it
    // makes.
    const Money khalid = ledger.balanceOf(PartyKind::customer, kKhalid);
    const Money aliSupplier = ledger.balanceOf(PartyKind::supplier, kAliSupplier);
    // addEntry works on the index that is already built, unlike setEntries, which takes a whole
    // list. Day 9 is later than the fixture's entries on day 1, which puts a3 in front.
    ledger.addEntry(entry("a3", 50, TransactionSubType::paymentReceived, kAli, {}, {}, 9));
    // Ali goes from -125 to -175 as a customer, and the supplier side below from 125 to 175.
    EXPECT_EQ(ledger.balanceOf(PartyKind::customer, kAli), rs(200 - 300 - 25 - 50));
    EXPECT_EQ(ledger.balanceOf(PartyKind::supplier, kAliSupplier), aliSupplier + rs(50)) << "the same person's other side follows";
    EXPECT_EQ(ledger.balanceOf(PartyKind::customer, kKhalid), khalid);
    EXPECT_EQ(ledger.entriesOf(PartyKind::customer, kAli).first().id, "a3") << "an added entry is the newest";

    // The same figures as a fresh index of all entries.
    PartyLedger fresh;
    // Both lists are needed here: without the supplier list, s1 could not be traced to Ali the
    // customer and the fresh balance would be 300 higher.
    fresh.setParties(PartyKind::customer, ledger.parties(PartyKind::customer));
    fresh.setParties(PartyKind::supplier, ledger.parties(PartyKind::supplier));
    QList<TransactionModel> all = ledger.entriesOf(PartyKind::customer, kAli);
    // Only Ali's entries are handed over, so his is the balance that can be compared. It guards
    // against the step-by-step update drifting from a full build.
    fresh.setEntries(all);
    EXPECT_EQ(fresh.balanceOf(PartyKind::customer, kAli), ledger.balanceOf(PartyKind::customer, kAli));
}

TEST(PartyLedgerTest, OpeningBalanceFallbackAndRunningBalance)
{
    PartyLedger ledger;
    // No entries are set yet, so the cached balances are all the ledger has. One is positive and
    // one negative, to cover both kinds of opening row.
    ledger.setParties(PartyKind::supplier, {party(kMart, "Green Mart", "", 500), party(kAliSupplier, "Ali", "", -500)});
    ledger.setParties(PartyKind::customer, {party(kAli, "Ali C", "", 0)});

    const QList<LedgerRow> rows = ledger.runningBalanceOf(PartyKind::supplier, kMart);
    ASSERT_EQ(rows.size(), 1);
    // The opening row is made up from the cached balance and gets an id built from the party's id,
    // so it can be told from a stored entry.
    EXPECT_EQ(rows[0].transaction.id, "opening_supp_" + kMart);
    EXPECT_EQ(rows[0].transaction.subType, TransactionSubType::creditEntry);
    EXPECT_EQ(rows[0].transaction.amount, rs(500));
    EXPECT_EQ(rows[0].runningBalance, rs(500));
    EXPECT_EQ(ledger.balanceOf(PartyKind::supplier, kMart), rs(500));
    const QList<LedgerRow> negative = ledger.runningBalanceOf(PartyKind::supplier, kAliSupplier);
    ASSERT_EQ(negative.size(), 1);
    // A negative cached balance turns into a debit entry, and the sign then comes from the sub
    // type: -500 is shown as a debit that brings the running balance to -500.
    EXPECT_EQ(negative[0].transaction.subType, TransactionSubType::debitEntry);
    EXPECT_EQ(negative[0].runningBalance, rs(-500));
    EXPECT_TRUE(ledger.runningBalanceOf(PartyKind::customer, kAli).isEmpty()) << "no entries and nothing cached: no rows";

    // A first real entry ends the fallback, whatever its amount.
    ledger.setEntries({entry("d1", 200, TransactionSubType::debitEntry, {}, kMart, {}, 3),
                       entry("c1", 80, TransactionSubType::creditEntry, {}, kMart, {}, 2), entry("", 5, TransactionSubType::creditEntry, {}, kMart, {}, 4),
                       entry("", 5, TransactionSubType::creditEntry, {}, kMart, {}, 4)});
    // The cached 500 is dropped, not added: the result is -110, where keeping it would give 390.
    EXPECT_EQ(ledger.balanceOf(PartyKind::supplier, kMart), rs(-200 + 80 + 10)) << "both id-less twins count in the balance";
    const QList<LedgerRow> walk = ledger.runningBalanceOf(PartyKind::supplier, kMart);
    // The balance and the rows treat the id-less twins differently: the balance adds 5 twice, the
    // rows show it once. The newest running balance is therefore -115 while the balance is -110.
    ASSERT_EQ(walk.size(), 3) << "id-less entries of one date and amount show once";
    // Rows come newest first, but the sums build up from the oldest: 80 on day 2, then 80 - 200 =
    // -120 on day 3, then -120 + 5 = -115 on day 4.
    EXPECT_EQ(walk[0].runningBalance, rs(-115));
    EXPECT_EQ(walk[1].transaction.id, "d1");
    EXPECT_EQ(walk[1].runningBalance, rs(-120));
    EXPECT_EQ(walk[2].transaction.id, "c1");
    EXPECT_EQ(walk[2].runningBalance, rs(80));
}

// Totals are taken party by party and then sorted into two sums by sign, so a debt to one supplier
// is not set off against a claim on another.
TEST(PartyLedgerTest, TotalsCountListedPartiesThenDeletedOnes)
{
    PartyLedger ledger;
    ledger.setParties(PartyKind::supplier, {party(kMart, "Green Mart", ""), party(kAliSupplier, "Ali", "")});
    // The archived customer has no cached balance, so whatever he adds to the totals comes from
    // entry 5.
    LedgerParty archived = party(kAliTwo, "Old", "");
    archived.archived = true;
    ledger.setParties(PartyKind::customer, {party(kAli, "Ali", ""), archived});
    ledger.setEntries({entry("1", 300, TransactionSubType::creditEntry, {}, kMart), entry("2", 100, TransactionSubType::debitEntry, {}, kAliSupplier),
                       entry("3", 40, TransactionSubType::creditEntry, {}, QStringLiteral("deleted-supplier")),
                       entry("4", 60, TransactionSubType::creditEntry, kAli), entry("5", 15, TransactionSubType::debitEntry, kAliTwo)});
    // The first figure is what the business is owed, the second what it owes. Ali's -100 goes into
    // the first; Green Mart's 300 and the unlisted supplier's 40 make up the second.
    EXPECT_EQ(ledger.netBalance(PartyKind::supplier), (NetLedgerBalance{rs(100), rs(340)}));
    EXPECT_EQ(ledger.netBalance(PartyKind::customer), (NetLedgerBalance{rs(60), rs(15)})) << "an archived customer's entries still count by id";
}

} // namespace
} // namespace tv

namespace tv {
namespace {

// The direction depends on the kind of party: a credit entry is something the shop gave to a
// customer but got from a supplier. An empty search text filters nothing out.
TEST(PartyLedgerTest, LedgerRowsBySideSearchAndOrder)
{
    struct Row {
        const char* what;
        PartyKind kind;
        QString search;
        LedgerDirection direction;
        LedgerOrder order;
        QStringList ids;
    };
    // The same three entries, once on a customer's and once on a supplier's ledger.
    const Row rows[] = {
        {"customer: you gave", PartyKind::customer, "", LedgerDirection::gave, LedgerOrder::newest, {"credit"}},
        {"customer: you got", PartyKind::customer, "", LedgerDirection::got, LedgerOrder::newest, {"debit", "received"}},
        {"supplier: you gave", PartyKind::supplier, "", LedgerDirection::gave, LedgerOrder::newest, {"debit", "received"}},
        {"supplier: you got", PartyKind::supplier, "", LedgerDirection::got, LedgerOrder::newest, {"credit"}},
        {"search the user's own words, not the tag", PartyKind::customer, "RICE", LedgerDirection::all, LedgerOrder::newest, {"credit"}},
        {"a tag's name is not searched", PartyKind::customer, "mart", LedgerDirection::all, LedgerOrder::newest, {}},
        {"search an amount", PartyKind::customer, "750", LedgerDirection::all, LedgerOrder::newest, {"debit"}},
        {"oldest first", PartyKind::customer, "", LedgerDirection::all, LedgerOrder::oldest, {"credit", "received", "debit"}},
        {"high amount", PartyKind::customer, "", LedgerDirection::all, LedgerOrder::highAmount, {"debit", "credit", "received"}},
        {"low amount", PartyKind::customer, "", LedgerDirection::all, LedgerOrder::lowAmount, {"received", "credit", "debit"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PartyLedger ledger;
        const bool customer = row.kind == PartyKind::customer;
        // The id goes into the column that fits the row's kind. No party lists are set, so this
        // also relies on entries being collected for an id that is not listed.
        const auto on = [&](TransactionModel t) {
            (customer ? t.customerId : t.supplierId) = kAli;
            return t;
        };
        ledger.setEntries({on(entry("credit", 500, TransactionSubType::creditEntry, {}, {}, "rice [Party:bank:b:Mart]", 1)),
                           on(entry("received", 100, TransactionSubType::paymentReceived, {}, {}, {}, 2)),
                           on(entry("debit", 750, TransactionSubType::debitEntry, {}, {}, {}, 3))});
        // The running balances are worked out over the full ledger first, and the query then picks
        // from the finished rows. Filtering first would make a balance depend on the search.
        const QList<LedgerRow> all = ledger.runningBalanceOf(row.kind, kAli);
        QStringList ids;
        // queryRows is static and works only on the rows it is given, so its caller has to pass
        // rows of the same kind of party.
        for (const LedgerRow& r : PartyLedger::queryRows(row.kind, all, row.search, row.direction, row.order))
            ids.append(r.transaction.id);
        EXPECT_EQ(ids, row.ids);
        // The newest row ends at -350 for both kinds, since a credit entry raises the balance and
        // the other two lower it whether the party is a customer or a supplier.
        EXPECT_EQ(all.first().runningBalance, rs(500 - 100 - 750));
    }
}

} // namespace
} // namespace tv

namespace tv {
namespace {

TEST(PartyLedgerTest, AnIdLessTagNamesAPartyOnlyWhileItsNameIsItsOwn)
{
    PartyLedger ledger;
    ledger.setParties(PartyKind::customer, {party(kAli, "Ali", ""), party(kKhalid, "Khalid", "")});
    // The tag has an empty id and a lower-case name, so it can be matched only by name and without
    // regard to case.
    ledger.setEntries({entry("t1", 40, TransactionSubType::creditEntry, {}, {}, "[Party:customer::ali]")});
    EXPECT_EQ(ledger.balanceOf(PartyKind::customer, kAli), rs(40));

    // A second Ali: the tag can no longer tell them apart, so it counts for neither.
    ledger.setParties(PartyKind::customer, {party(kAli, "Ali", ""), party(kKhalid, "Khalid", ""), party(kAliTwo, " ALI ", "")});
    // Spaces around the name and its case are ignored, so \" ALI \" is the same name as \"Ali\".
    // The 40 counted a moment ago is withdrawn when the list changes, though the entries were not
    // set again.
    EXPECT_EQ(ledger.balanceOf(PartyKind::customer, kAli), rs(0));
    EXPECT_EQ(ledger.balanceOf(PartyKind::customer, kAliTwo), rs(0));
    EXPECT_TRUE(ledger.entriesOf(PartyKind::customer, kAli).isEmpty());
}

TEST(PartyLedgerTest, RunningBalanceWalksSameDayEntriesByTheirTimeOfEntry)
{
    PartyLedger ledger;
    // The cached 999 is there to show up in the sums if the opening balance were still counted
    // next to real entries.
    ledger.setParties(PartyKind::customer, {party(kAli, "Ali", "", 999)});
    const QDateTime sameDay(QDate(2026, 3, 4), QTime(0, 0));
    // The transaction date is the same midnight for the three entries, and only the creation time
    // differs, by the given number of minutes.
    auto at = [&](const QString& id, qint64 rupees, TransactionSubType sub, int minute) {
        TransactionModel t = entry(id, rupees, sub, kAli);
        t.transactionDate = sameDay;
        t.createdAt = sameDay.addSecs(minute * 60);
        return t;
    };
    // Listed against their order of entry: the walk still follows the time each was entered.
    ledger.setEntries({at("first", 100, TransactionSubType::creditEntry, 1), at("third", 30, TransactionSubType::paymentReceived, 3),
                       at("second", 50, TransactionSubType::creditEntry, 2)});
    // The walk runs 100, then 100 + 50 = 150, then 150 - 30 = 120. In the order the entries were
    // handed over, the middle step would have been 70.
    const QList<LedgerRow> rows = ledger.runningBalanceOf(PartyKind::customer, kAli);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].transaction.id, "first");
    EXPECT_EQ(rows[2].runningBalance, rs(100));
    EXPECT_EQ(rows[1].transaction.id, "second");
    EXPECT_EQ(rows[1].runningBalance, rs(150));
    EXPECT_EQ(rows[0].transaction.id, "third");
    EXPECT_EQ(rows[0].runningBalance, rs(120)) << "the cached 999 no longer counts once entries exist";
    // The list of entries is checked apart from the running rows, so that both views order entries
    // of one day alike.
    QStringList listed;
    for (const TransactionModel& t : ledger.entriesOf(PartyKind::customer, kAli))
        listed << t.id;
    EXPECT_EQ(listed, (QStringList{"third", "second", "first"})) << "the feed is newest first too";
}

// Balances are positive in opposite senses for the two kinds, so they have to pass through
// owedToBusiness before a customer's and a supplier's figure can be compared or added.
TEST(PartyLedgerTest, WhatAPartyOwesTheBusinessPerKind)
{
    EXPECT_EQ(owedToBusiness(PartyKind::customer, rs(120)), rs(120));
    EXPECT_EQ(owedToBusiness(PartyKind::supplier, rs(120)), rs(-120)) << "a supplier's positive balance is owed by the business";
    EXPECT_EQ(PartyLedger::openingSubType(rs(1)), TransactionSubType::creditEntry);
    EXPECT_EQ(PartyLedger::openingSubType(rs(-1)), TransactionSubType::debitEntry);
    // The opening entry stores the amount without its sign, so the sub type must bring it back:
    // -250 gives a debit entry, and a debit of 250 counts as -250.
    EXPECT_EQ(signedAmount(PartyLedger::openingSubType(rs(-250)), rs(250)), rs(-250)) << "the opening entry reproduces the balance";
}

} // namespace
} // namespace tv
