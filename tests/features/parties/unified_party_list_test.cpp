// The party hub's list: which records enter each tab, and the search, filters and sorts.
#include "features/customers/models/customer_model.h"
#include "features/ledger/services/party_ledger.h"
#include "features/parties/services/unified_party_list.h"
#include "features/suppliers/models/supplier_model.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Fills the hub list from customers, suppliers, banks and a ledger and checks what a tab, a search
// text, a filter and a sort let through, and in which order. The fixture gives the ledger parties
// but no entries, so the cached balances passed in here are the figures the filters see. The ids()
// helper rebuilds a list and queries it, so the table tests compare plain ids. The last tests look
// at the items themselves: route, type, photo, and whether the balance is known.
CustomerModel customer(const QString& id, const QString& name, const QString& phone, qint64 cached = 0, double risk = 100, bool archived = false)
{
    CustomerModel c;
    c.id = id;
    c.name = name;
    c.phoneNumber = phone;
    c.cachedBalance = Money::fromRupees(cached);
    c.riskScore = risk;
    c.isArchived = archived;
    c.createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addDays(id.mid(1).toInt());
    return c;
}

// Like customer() above, it dates the record by the number in its id, so an id must be one letter
// followed by digits.
SupplierModel supplier(const QString& id, const QString& name, const QString& phone, qint64 cached = 0)
{
    SupplierModel s;
    s.id = id;
    s.name = name;
    s.phoneNumber = phone;
    s.cachedBalance = Money::fromRupees(cached);
    s.createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addDays(id.mid(1).toInt());
    return s;
}

class UnifiedPartyListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The records sit on the edges of the rules. c2 is c1 again once blanks and capitals are
        // ignored, c5 is archived, and the risk scores 80, 40 and 39 lie right at the limits
        // between good, neutral and bad.
        customers = {customer("c1", "Ali", "0300", 500, 80), customer("c2", " ALI ", " 0300 ", 99), customer("c3", "bilal", "0301", -900, 40),
                     customer("c4", "Zed", "0302", 0, 39), customer("c5", "Hidden", "0303", 100, 100, true)};
        // s1 has the name and phone of c1, yet it is a supplier and must stay a separate item.
        suppliers = {supplier("s1", "Ali", "0300", -300), supplier("s2", "Mart", "0304", 300), supplier("s3", "Zero", "0305", 0)};
        banks = {BankParty{"b1", "biz", "City Bank", "PK001", "CITY", {}, QDateTime(QDate(2026, 2, 1), QTime(0, 0)), Money::fromRupees(200)},
                 BankParty{"b2", "biz", "Empty Bank", "PK002", {}, {}, QDateTime(QDate(2026, 2, 2), QTime(0, 0)), Money()}};
        QList<LedgerParty> c, s;
        for (const auto& x : customers)
            c.append(x.toLedgerParty());
        for (const auto& x : suppliers)
            s.append(x.toLedgerParty());
        // Short phones: every party is its own person.
        ledger.setParties(PartyKind::customer, c);
        ledger.setParties(PartyKind::supplier, s);
    }
    // Returns ids in the order of the query, which the sort test relies on. The fixed time keeps
    // the result the same on any day.
    QStringList ids(const QString& tab, const QString& search, PartyFilterType filter, PartySortType sort = PartySortType::nameAZ)
    {
        UnifiedPartyList list;
        list.rebuild(tab, {&customers, &suppliers, &banks, &ledger, {}, QDateTime(QDate(2026, 6, 1), QTime(0, 0))});
        QStringList out;
        for (const UnifiedPartyItem& item : list.query(search, filter, sort))
            out.append(item.id);
        return out;
    }
    QList<CustomerModel> customers;
    QList<SupplierModel> suppliers;
    QList<BankParty> banks;
    PartyLedger ledger;
};

TEST_F(UnifiedPartyListTest, TabsSearchAndFilters)
{
    using F = PartyFilterType;
    struct Row {
        const char* what;
        QString tab;
        QString search;
        F filter;
        QStringList ids;
    };
    // Receivable and payable go by who owes, not by the sign alone: a customer at 500 and a
    // supplier at -300 are both receivable, a customer at -900 and a supplier at 300 both payable.
    // A bank with money in it counts as receivable. Zero is settled for all three kinds. Where c1
    // and c2 collapse into one, c1 stays.
    const Row rows[] = {
        {"repeated customer collapses, archived never shows", "Customers", "", F::all, {"c1", "c3", "c4"}},
        {"a supplier of the same name and phone still listed", "All", "ali", F::all, {"c1", "s1"}},
        {"capitals search like small letters", "All", "ALI", F::all, {"c1", "s1"}},
        {"a leading blank matches only a blank", "All", " ali", F::all, {}},
        {"search matches phones and account numbers", "All", "pk00", F::all, {"b1", "b2"}},
        {"receivable", "All", "", F::receivable, {"c1", "b1", "s1"}},
        {"payable", "All", "", F::payable, {"c3", "s2"}},
        {"settled", "All", "", F::settled, {"c4", "b2", "s3"}},
        {"good at exactly 80", "Customers", "", F::good, {"c1"}},
        {"neutral at exactly 40", "Customers", "", F::neutral, {"c3"}},
        {"bad", "Customers", "", F::bad, {"c4"}},
        {"suppliers are never rated", "Suppliers", "", F::good, {}},
        {"banks are never rated", "Banks", "", F::bad, {}},
        {"an unknown tab holds nothing", "Everyone", "", F::all, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QStringList got = ids(row.tab, row.search, row.filter);
        QStringList want = row.ids;
        // Both sides are sorted because this test is about which items pass; their order is
        // checked in the sort test.
        got.sort();
        want.sort();
        EXPECT_EQ(got, want);
    }
}

TEST_F(UnifiedPartyListTest, Sorts)
{
    using S = PartySortType;
    EXPECT_EQ(ids("Customers", "", PartyFilterType::all, S::nameAZ), (QStringList{"c1", "c3", "c4"})) << "small b before capital Z";
    EXPECT_EQ(ids("Customers", "", PartyFilterType::all, S::nameZA), (QStringList{"c4", "c3", "c1"}));
    // Amounts are compared by size without their sign, 900, 500 and 0, so a large debt and a large
    // claim both come near the top.
    EXPECT_EQ(ids("Customers", "", PartyFilterType::all, S::highAmount), (QStringList{"c3", "c1", "c4"})) << "-900 before 500";
    EXPECT_EQ(ids("Customers", "", PartyFilterType::all, S::lowAmount), (QStringList{"c4", "c1", "c3"}));
    // The creation dates follow the ids: c1 is from 2 January, c3 from 4 January and c4 from 5
    // January.
    EXPECT_EQ(ids("Customers", "", PartyFilterType::all, S::recent), (QStringList{"c4", "c3", "c1"}));
    EXPECT_EQ(ids("Customers", "", PartyFilterType::all, S::oldest), (QStringList{"c1", "c3", "c4"}));
}

TEST_F(UnifiedPartyListTest, ItemsCarryTheirRouteTypeAndPhoto)
{
    UnifiedPartyList list;
    // The photo lookup builds its answer from the id it receives, so the photo expected below also
    // proves that the right id was passed.
    list.rebuild("Banks", {&customers, &suppliers, &banks, &ledger,
                           [](const QString&, PartyItemType, const QString& id) { return std::optional<QString>("https://m/" + id); }, {}});
    // Oldest first puts b1, created on 1 February, before b2 from the day after, which fixes what
    // items[0] is.
    const auto items = list.query("", PartyFilterType::all, PartySortType::oldest);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].route(), "/banks/b1");
    EXPECT_EQ(items[0].typeText(), "Bank");
    EXPECT_EQ(items[0].bankCode, QStringLiteral("CITY"));
    EXPECT_EQ(items[0].photoUrl, QStringLiteral("https://m/b1"));
}

// Before the books' balances are read a customer's or supplier's balance is unknown, not zero; a
// bank's comes with its own store.
TEST_F(UnifiedPartyListTest, WithoutTheBalancesReadOnlyBanksKnowTheirs)
{
    UnifiedPartyList list;
    // A null ledger stands for balances that have not been read yet; the items are still listed.
    list.rebuild("All", {&customers, &suppliers, &banks, nullptr, {}, QDateTime(QDate(2026, 6, 1), QTime(0, 0))});
    const QList<UnifiedPartyItem> items = list.query("", PartyFilterType::all, PartySortType::nameAZ);
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(items.isEmpty());
    for (const UnifiedPartyItem& item : items)
        EXPECT_EQ(item.balanceRead, item.type == PartyItemType::bank) << item.id.toStdString();
    // The same list object is rebuilt, now with the ledger, and must not keep the unknown balances
    // of the first build.
    list.rebuild("All", {&customers, &suppliers, &banks, &ledger, {}, QDateTime(QDate(2026, 6, 1), QTime(0, 0))});
    for (const UnifiedPartyItem& item : list.query("", PartyFilterType::all, PartySortType::nameAZ))
        EXPECT_TRUE(item.balanceRead) << item.id.toStdString();
}

} // namespace
} // namespace tv
