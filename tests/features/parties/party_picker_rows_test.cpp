// What the party picker lists: people who share a name are all there, a bank shows what it holds
// now, and the search and the amounts read as the picker shows them.
#include "features/banks/models/bank_account_model.h"
#include "features/customers/models/customer_model.h"
#include "features/parties/services/party_picker_rows.h"
#include "features/parties/services/party_quick_add.h"
#include "features/suppliers/models/supplier_model.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Tests what the party picker lists and what its quick-add helpers make of typed text. The fixture
// fills small lists of customers, suppliers and banks and hands them to PartyPickerRows through a
// Sources object, together with a balance lookup for people and a map of balances for banks. The
// tests then ask for the rows of one tab, with or without a search, and compare ids, amounts,
// captions and colours. The quick-add test at the end needs no fixture and calls its helpers
// directly.
CustomerModel customer(std::optional<QString> id, const QString& name, const QString& phone)
{
    CustomerModel c;
    c.id = std::move(id);
    c.businessId = "biz";
    c.name = name;
    c.phoneNumber = phone;
    return c;
}

SupplierModel supplier(const QString& id, const QString& name, const QString& phone)
{
    SupplierModel s;
    s.id = id;
    s.businessId = "biz";
    s.name = name;
    s.phoneNumber = phone;
    return s;
}

// The opening amount goes into cachedBalance, which the picker must not show: the first bank has
// 1000 here but 1300 in the fixture's bankBalances.
BankAccountModel bank(const QString& id, const QString& name, const QString& title, const QString& number, qint64 opening)
{
    BankAccountModel b;
    b.id = id;
    b.businessId = "biz";
    b.bankName = name;
    b.bankCode = name.left(4).toUpper();
    b.accountTitle = title;
    b.accountNumber = number;
    b.cachedBalance = Money::fromRupees(opening);
    return b;
}

class PartyPickerRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Eight records that should give six rows. The second c1 repeats an id and the second Ali
        // with 0333 repeats both name and phone, so those two fall away. The c3 record has the
        // same name and phone as c1 but its own id, so it stays.
        customers = {customer("c1", "Green Mart", "0312 5550001"), customer("c2", " green mart ", "0300 1112223"),
                     customer("c3", "Green Mart", "0312 5550001"), customer("c1", "Green Mart", "0312 5550001"),
                     customer({}, "Ali", "0333"), customer({}, "Ali", "0333"), customer({}, "Ali", "0345"),
                     customer("c4", "Khalid", "")};
        suppliers = {supplier("s1", "Madina Traders", "0312 7778889"), supplier("s2", "Madina Traders", "042 111")};
        banks = {bank("b1", "Meezan Bank", "Ali Raza", "PK36MEZN0001234567", 1000), bank("b2", "JazzCash", "", "0300 1234567", -250),
                 bank("b3", "Askari", "", "", 0)};
        // Sources holds pointers to the fixture's lists, not copies, so the lists must outlive it.
        sources.customers = &customers;
        sources.suppliers = &suppliers;
        sources.banks = &banks;
        // Signs follow each store: -1500 for a customer and 1500 for a supplier both mean that the
        // shop owes. Ids not named here have a zero balance.
        sources.balanceOf = [](PartyItemType type, const QString& id) {
            if (type == PartyItemType::customer)
                return id == "c1" ? Money::fromRupees(-1500) : id == "c2" ? Money::fromRupees(2400) : Money();
            return id == "s1" ? Money::fromRupees(1500) : id == "s2" ? Money::fromRupees(-75) : Money();
        };
        // What the accounts hold after their cash-book entries.
        sources.bankBalances = {{"b1", Money::fromRupees(1300)}, {"b2", Money::fromRupees(-250)}, {"b3", Money()}};
    }
    // Turns rows into short texts that can be compared in order. A row without an id is named by
    // its name and subtitle, as in "Ali/0345", because the name alone would not tell two such
    // people apart.
    QStringList keys(PickerTab tab, const QString& search = {}) const
    {
        QStringList out;
        for (const PickerRow& r : PartyPickerRows::rows(tab, sources, search))
            out << (r.id.isEmpty() ? r.name + "/" + r.subtitle : r.id);
        return out;
    }

    QList<CustomerModel> customers;
    QList<SupplierModel> suppliers;
    QList<BankAccountModel> banks;
    PartyPickerRows::Sources sources;
};

TEST_F(PartyPickerRowsTest, SameNamesWithOtherIdsOrPhonesAreAllListed)
{
    EXPECT_EQ(keys(PickerTab::customers), (QStringList{"c1", "c2", "c3", "Ali/0333", "Ali/0345", "c4"}))
        << "only a repeated record (same id, or no id and the same name and phone) shows once";
    EXPECT_EQ(keys(PickerTab::suppliers), (QStringList{"s1", "s2"}));
    EXPECT_EQ(keys(PickerTab::banks), (QStringList{"b1", "b2", "b3"}));
    PartyPickerRows::Sources empty;
    EXPECT_TRUE(PartyPickerRows::rows(PickerTab::customers, empty, {}).isEmpty()) << "a store with no list yet";
}

TEST_F(PartyPickerRowsTest, SearchesNamesPhonesAndAccountDetails)
{
    struct Case {
        PickerTab tab;
        const char* search;
        QStringList found;
    };
    // The search ignores case and outer spaces on both sides, so "  GREEN mart  " also finds the
    // customer stored as " green mart ". It matches inside a value too: "mezn0001" sits in the
    // middle of an account number. Repeated records stay merged, so c1 is found once.
    const Case cases[] = {
        {PickerTab::customers, "0312", {"c1", "c3"}},
        {PickerTab::customers, "  GREEN mart  ", {"c1", "c2", "c3"}},
        {PickerTab::customers, "khal", {"c4"}},
        {PickerTab::customers, "nobody", {}},
        {PickerTab::suppliers, "0312", {"s1"}},
        {PickerTab::banks, "mezn0001", {"b1"}},
        {PickerTab::banks, "ali raza", {"b1"}},
        {PickerTab::banks, "jazz", {"b2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys(c.tab, c.search), c.found) << "'" << c.search << "'";
}

TEST_F(PartyPickerRowsTest, BalancesAsThePickerShowsThem)
{
    struct Case {
        PickerTab tab;
        QString id;
        const char* amount;
        const char* caption;
        quint32 colour;
        const char* subtitle;
    };
    // People get an amount without a sign, and the caption and colour carry the direction, which
    // is reversed between customers and suppliers. Banks keep the minus sign, have no caption, and
    // stay green even at -250. A zero amount has an empty caption and colour 0 in each tab. A
    // bank's subtitle joins the account title and number, or shows the one that is filled in.
    const Case cases[] = {
        {PickerTab::customers, "c1", "Rs 1,500", "You'll Give", PartyPickerRows::kRed, "0312 5550001"},
        {PickerTab::customers, "c2", "Rs 2,400", "You'll Get", PartyPickerRows::kGreen, "0300 1112223"},
        {PickerTab::customers, "c4", "Rs 0", "", 0, "No phone"},
        {PickerTab::suppliers, "s1", "Rs 1,500", "You'll Give", PartyPickerRows::kRed, "0312 7778889"},
        {PickerTab::suppliers, "s2", "Rs 75", "You'll Get", PartyPickerRows::kGreen, "042 111"},
        // The real balance (opening 1,000 moved by the cash book), never the stored opening balance.
        {PickerTab::banks, "b1", "Rs 1,300", "", PartyPickerRows::kGreen, "Ali Raza \u2022 PK36MEZN0001234567"},
        {PickerTab::banks, "b2", "Rs -250", "", PartyPickerRows::kGreen, "0300 1234567"},
        {PickerTab::banks, "b3", "Rs 0", "", 0, "No details"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        // Kept in a local variable because the iterator found below points into it.
        const auto rows = PartyPickerRows::rows(c.tab, sources, {});
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const PickerRow& r) { return r.id == c.id; });
        // Ends the test if the row is missing, since the lines below dereference the iterator.
        ASSERT_NE(it, rows.end());
        EXPECT_EQ(it->amountText, c.amount);
        EXPECT_EQ(it->caption, c.caption);
        EXPECT_EQ(it->amountColor, c.colour);
        EXPECT_EQ(it->subtitle, QString::fromUtf8(c.subtitle));
    }
    // 123456789 paisas is 1,234,567.89 rupees, which rounds up to the next whole rupee.
    EXPECT_EQ(PartyPickerRows::rupees(Money::fromPaisas(123456789)), "Rs 1,234,568");
    EXPECT_EQ(PartyPickerRows::rupees(Money::fromPaisas(-40), true), "Rs 0") << "no sign before a rounded zero";
}

TEST(PartyQuickAddTest, NamesCodesAndOpeningBalances)
{
    // The message depends on the kind being added, and a name of only spaces counts as missing. No
    // value means that the name can be used.
    EXPECT_EQ(PartyQuickAdd::missingName({.kind = PickerTab::customers, .name = "  "}), QStringLiteral("Customer name is required"));
    EXPECT_EQ(PartyQuickAdd::missingName({.kind = PickerTab::suppliers}), QStringLiteral("Supplier name is required"));
    EXPECT_EQ(PartyQuickAdd::missingName({.kind = PickerTab::banks}), QStringLiteral("Bank name is required"));
    EXPECT_EQ(PartyQuickAdd::missingName({.kind = PickerTab::banks, .name = "HBL"}), std::nullopt);
    // The whole name is kept, in upper case with the space as an underscore.
    EXPECT_EQ(PartyQuickAdd::bankCodeOf("City Bank"), "CITY_BANK");
    struct Opening {
        const char* text;
        qint64 paisas;
    };
    // A minus sign, decimals and outer spaces are accepted: " 250.5 " gives 25050 paisas. Text
    // that is not a plain number gives zero and no error, so "1,000" opens at 0 and is not read as
    // 1 or 1000.
    for (const Opening& o : {Opening{"-500", -50000}, Opening{" 250.5 ", 25050}, Opening{"", 0}, Opening{"1,000", 0}, Opening{"abc", 0}})
        EXPECT_EQ(PartyQuickAdd::openingOf(o.text), Money::fromPaisas(o.paisas)) << o.text;
}

} // namespace
} // namespace tv
