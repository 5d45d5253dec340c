// The rules of the desktop customer and supplier views: what a balance says, which side an entry
// stands under, which parties the list shows, the report's span and the maps the entry screen is
// opened with.
#include "features/cashbook/models/cash_entry_model.h"
#include "features/parties/services/party_desk.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Takes amounts as rupees, so the tables below can be written in the unit shown on screen.
Money rs(double rupees)
{
    return Money::fromDouble(rupees).value();
}

// The same sign means opposite things for the two kinds: 2500 on a customer is money to get, 900
// on a supplier is money to give. The table pairs both signs and zero with both kinds, so a
// flipped sign in one kind shows up.
TEST(PartyDeskTest, BalanceWordsAndColoursFollowEachKindsSign)
{
    struct Row {
        const char* what;
        PartyKind kind;
        double balance;
        const char* row;
        const char* header;
        DeskTone running;
    };
    // A settled party has its own words in the list and the header, but the running balance knows
    // just two tones, and zero takes the "get" one for both kinds.
    const Row rows[] = {
        {"customer owes the shop", PartyKind::customer, 2500, "You get", "You Will Get", DeskTone::get},
        {"shop owes the customer", PartyKind::customer, -2500, "You give", "You Will Give", DeskTone::give},
        {"customer settled", PartyKind::customer, 0, "Settled", "Settled Up", DeskTone::get},
        {"shop owes the supplier", PartyKind::supplier, 900, "You give", "You Will Give", DeskTone::give},
        {"supplier owes the shop", PartyKind::supplier, -900, "You get", "You Will Get", DeskTone::get},
        {"supplier settled", PartyKind::supplier, 0, "Settled", "Settled Up", DeskTone::get},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const DeskTone tone = party_desk::tone(r.kind, rs(r.balance));
        EXPECT_EQ(party_desk::rowLabel(tone), r.row);
        EXPECT_EQ(party_desk::headerLabel(tone), r.header);
        EXPECT_EQ(party_desk::runningTone(r.kind, rs(r.balance)), r.running);
    }
    // -250040 paisas are Rs. 2500.40 and read 2,500; 1249950 are Rs. 12499.50, and the half goes
    // up to 12,500.
    EXPECT_EQ(party_desk::wholeUnits(Money::fromPaisas(-250040)), "2,500") << "the size, rounded, grouped";
    EXPECT_EQ(party_desk::wholeUnits(Money::fromPaisas(1249950)), "12,500");
}

// Which side an entry stands under depends on the kind of party as well as the entry type. A
// credit entry is something given to a customer, but something got from a supplier.
TEST(PartyDeskTest, EachEntryStandsUnderTheSideItMovesTheBalance)
{
    struct Row {
        const char* what;
        PartyKind kind;
        TransactionSubType subType;
        bool flipped; // the same person's entry kept under the other kind of party
        bool gave;
    };
    const Row rows[] = {
        {"customer: credit given", PartyKind::customer, TransactionSubType::creditEntry, false, true},
        {"customer: payment given back", PartyKind::customer, TransactionSubType::paymentGiven, false, true},
        {"customer: payment received", PartyKind::customer, TransactionSubType::paymentReceived, false, false},
        {"customer: debit entry", PartyKind::customer, TransactionSubType::debitEntry, false, false},
        {"supplier: YOU GAVE records a debit", PartyKind::supplier, TransactionSubType::debitEntry, false, true},
        {"supplier: YOU GOT records a credit", PartyKind::supplier, TransactionSubType::creditEntry, false, false},
        {"supplier entry shown in the customer's ledger", PartyKind::customer, TransactionSubType::creditEntry, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        LedgerRow row;
        row.transaction.subType = r.subType;
        row.transaction.amount = rs(100);
        // An entry merged in from the other kind of ledger counts with its sign turned round. In
        // the last row a credit of 100 counts as -100, so it stands under "got" although a
        // customer's own credit entry stands under "gave".
        row.counted = r.flipped ? -signedAmount(r.subType, rs(100)) : signedAmount(r.subType, rs(100));
        row.merged = r.flipped;
        EXPECT_EQ(party_desk::gave(r.kind, row), r.gave);
    }
    // These are the types recorded for the two sides. They aren't symmetrical: "got" is a payment
    // received for a customer, but a credit entry for a supplier.
    EXPECT_EQ(party_desk::gaveSubType(PartyKind::customer), TransactionSubType::creditEntry);
    EXPECT_EQ(party_desk::gotSubType(PartyKind::customer), TransactionSubType::paymentReceived);
    EXPECT_EQ(party_desk::gaveSubType(PartyKind::supplier), TransactionSubType::debitEntry);
    EXPECT_EQ(party_desk::gotSubType(PartyKind::supplier), TransactionSubType::creditEntry);
}

// Owed is worked out from balance and kind, so a supplier must be built with its kind. Left at the
// default, a supplier's 900 would count as receivable instead of payable.
PartyBookRow party(const char* id, const char* name, const char* phone, double balance, const char* cnic = "", bool archived = false,
                   PartyKind kind = PartyKind::customer)
{
    PartyBookRow p;
    p.id = id;
    p.name = name;
    p.nameKey = QString::fromUtf8(name).toLower();
    p.phone = phone;
    p.cnic = cnic;
    p.archived = archived;
    p.balance = rs(balance);
    p.owed = owedToBusiness(kind, p.balance);
    return p;
}

// shownParties() returns positions, and these are turned into ids so that a failure names the
// parties.
QStringList ids(const QList<PartyBookRow>& parties, const QList<int>& shown)
{
    QStringList out;
    for (const int i : shown)
        out << parties[i].id;
    return out;
}

TEST(PartyDeskTest, ListSearchAndChipsKeepTheStoresOrder)
{
    // Four customers chosen to separate the rules: "green" is in three names, once in capitals and
    // once on an archived party, and one balance is exactly zero.
    const QList<PartyBookRow> customers{
        party("c1", "Green Valley Store", "0300-1112223", 1200, "35202-1234567-1"),
        party("c2", "EVERGREEN", "0321 5550000", -300),
        party("c3", "Khalid", "", 0),
        party("c4", "Greenwood (closed)", "0333", 50, "", true),
    };
    struct Row {
        const char* what;
        const char* search;
        PartyBookFilter filter;
        QStringList shown;
    };
    // The search is trimmed here, unlike in party_book::shown(), where a leading blank has to
    // match. Phones are compared as stored, so "5550" finds "0321 5550000". Search and chip must
    // both pass: 1234567 finds c1, but its balance of 1200 keeps it out of payable. Khalid's zero
    // balance passes neither balance chip.
    const Row rows[] = {
        {"everyone but the archived", "", PartyBookFilter::all, {"c1", "c2", "c3"}},
        {"name in any case, trimmed", "  green ", PartyBookFilter::all, {"c1", "c2"}},
        {"part of a phone as stored", "5550", PartyBookFilter::all, {"c2"}},
        {"part of a CNIC", "1234567", PartyBookFilter::all, {"c1"}},
        {"a CNIC match still follows the chip", "1234567", PartyBookFilter::payable, {}},
        {"receivable: balances above 0", "", PartyBookFilter::receivable, {"c1"}},
        {"payable: balances below 0", "", PartyBookFilter::payable, {"c2"}},
        {"no match", "zz", PartyBookFilter::all, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(ids(customers, party_desk::shownParties(PartyKind::customer, customers, r.search, r.filter)), r.shown);
    }
    // Suppliers: the chips in the shop's terms, a positive balance is owed by the shop.
    const QList<PartyBookRow> suppliers{party("s1", "City Traders", "042", 900, "", false, PartyKind::supplier),
                                        party("s2", "Bilal Bros", "042", -400, "", false, PartyKind::supplier),
                                        party("s3", "Settled Co", "042", 0, "", false, PartyKind::supplier)};
    // The balance of 900 means the shop owes City Traders, so it is payable, and -400 makes Bilal
    // Bros receivable. Settled Co, at 0, is in neither list.
    EXPECT_EQ(ids(suppliers, party_desk::shownParties(PartyKind::supplier, suppliers, "", PartyBookFilter::payable)), QStringList{"s1"});
    EXPECT_EQ(ids(suppliers, party_desk::shownParties(PartyKind::supplier, suppliers, "", PartyBookFilter::receivable)),
              QStringList{"s2"});
}

// A plain entry that counts with its full amount; the report test below varies just its date.
LedgerRow ledgerRow(const char* id, QDateTime when, double amount = 100)
{
    LedgerRow r;
    r.transaction.id = id;
    r.transaction.transactionDate = when;
    r.transaction.amount = rs(amount);
    r.counted = r.transaction.amount;
    return r;
}

// The desktop report differs from LedgerReportRequest::build() in two ways seen here: an empty
// ledger reaches back 365 days instead of 3650, and the title ends in "Ledger".
TEST(PartyDeskTest, ReportCoversTheListedRowsOrTheLastYear)
{
    const QDateTime now(QDate(2026, 12, 16), QTime(12, 0));
    const PartyBookRow ali = party("c1", "Ali", "", 0);
    struct Row {
        const char* what;
        PartyKind kind;
        QList<LedgerRow> rows;
        QDateTime start;
        QDateTime end;
        const char* title;
    };
    const QDateTime newest(QDate(2026, 11, 2), QTime(9, 0));
    const QDateTime oldest(QDate(2026, 3, 1), QTime(18, 30));
    // 365 days of 86,400 seconds are 31,536,000 seconds. In the second row the newest entry comes
    // first, so the start of the period has to be the earliest date and not the date of the first
    // row.
    const Row rows[] = {
        {"nothing listed: 365 days up to now", PartyKind::customer, {}, now.addSecs(-31'536'000), now, "Ali (Customer Ledger)"},
        {"oldest to newest listed", PartyKind::supplier, {ledgerRow("a", newest), ledgerRow("b", oldest)}, oldest, newest,
         "Ali (Supplier Ledger)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const LedgerReportRequest request = party_desk::reportRequest(r.kind, ali, r.rows, {}, now);
        EXPECT_EQ(request.periodStart, r.start);
        EXPECT_EQ(request.periodEnd, r.end);
        EXPECT_EQ(request.title, r.title);
        EXPECT_EQ(request.rows.size(), r.rows.size());
    }
}

TEST(PartyDeskTest, EntryScreenMapsNameThePartyAndTheLinkedBank)
{
    // The whole map is compared, so an extra key fails the test just as a missing one does. The
    // entry type travels as its stored text, debit_entry.
    const QVariantMap add = party_desk::addEntryExtra(PartyKind::supplier, "s1", "City Traders", TransactionSubType::debitEntry);
    EXPECT_EQ(add, (QVariantMap{{"initialSubType", "debit_entry"}, {"supplierId", "s1"}, {"supplierName", "City Traders"}}));

    // The ledger entry and its cash entry share the id t1. The supplier column s9 is set so that
    // the test can tell it apart from the customer whose ledger is open.
    TransactionModel entry;
    entry.id = "t1";
    entry.supplierId = "s9";
    CashEntryModel mirror;
    mirror.id = "t1";
    struct Row {
        const char* what;
        std::optional<LinkedPartyInfo> linked;
        std::optional<CashEntryModel> cash;
        QVariant bankId;
        QVariant bankName;
        QVariant linkedType;
    };
    // Bank id and name are filled in when the linked party is a bank. For a linked supplier they
    // stay empty and just the type is passed on.
    const Row rows[] = {
        {"linked to a bank, paid in cash", LinkedPartyInfo{LinkedPartyInfo::kBank, "b1", "City Bank"}, mirror, "b1", "City Bank", "bank"},
        {"linked to a supplier", LinkedPartyInfo{LinkedPartyInfo::kSupplier, "s9", "Bilal"}, std::nullopt, QVariant(), QVariant(), "supplier"},
        {"no linked party", std::nullopt, std::nullopt, QVariant(), QVariant(), QVariant()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The party whose ledger is open goes in as customer id and name, and its name is repeated
        // as partyName.
        const QVariantMap m = party_desk::editEntryExtra(PartyKind::customer, "c1", "Ali", entry, r.linked, r.cash);
        EXPECT_EQ(m.value("customerId"), QVariant("c1"));
        EXPECT_EQ(m.value("customerName"), QVariant("Ali"));
        EXPECT_EQ(m.value("partyName"), QVariant("Ali"));
        EXPECT_EQ(m.value("supplierId"), QVariant("s9")) << "the entry's own supplier column";
        // Looking up a missing key gives an invalid QVariant, so the rows expecting an empty value
        // accept both an absent key and one set to nothing.
        EXPECT_EQ(m.value("bankId"), r.bankId);
        EXPECT_EQ(m.value("bankName"), r.bankName);
        EXPECT_EQ(m.value("linkedPartyType"), r.linkedType);
        EXPECT_EQ(m.value("editCashEntry").isValid(), r.cash.has_value());
        // value() gives a default-made model if the variant holds some other type, so checking the
        // id also shows that a real TransactionModel was stored.
        EXPECT_EQ(m.value("editTransaction").value<TransactionModel>().id, "t1");
    }
}

// Dates on screen are written in the language the toolkit's locale follows.
TEST(PartyDeskTest, DatesReadInTheLanguageShown)
{
    const QDateTime when(QDate(2026, 12, 16), QTime(10, 5));
    // Sets the default locale explicitly, so the result does not depend on the language of the
    // machine running the test.
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_EQ(party_desk::dateText(when), QStringLiteral("16 Dec 2026 \u2022 10:05 AM"));
    QLocale::setDefault(QLocale(QLocale::Urdu, QLocale::Pakistan));
    const QString urdu = party_desk::dateText(when);
    // The default locale is shared by the whole process, so it goes back to English as soon as the
    // Urdu text is made, before the checks that use it.
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_TRUE(urdu.contains(QStringLiteral("دسمبر"))) << urdu.toStdString();
    // The month name is translated, but the day keeps the digits 0 to 9 and stays in front.
    EXPECT_TRUE(urdu.startsWith(QStringLiteral("16 "))) << urdu.toStdString();
}

} // namespace
} // namespace tv
