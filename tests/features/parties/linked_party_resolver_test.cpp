// The party on the other side of an entry, from its tag, its party columns or the phrases of
// older entries, never the party whose ledger is open.
#include "features/parties/services/linked_party_resolver.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Pairs of id and name. City Traders and City Bank share a first word, so a match on part of a
// name would show up as a wrong answer.
const PartyNames kCustomers{{"c1", "Green Mart"}, {"c2", "Ali"}};
const PartyNames kSuppliers{{"s1", "City Traders"}};
const PartyNames kBanks{{"b1", "City Bank"}};

// Flattens the answer to type|id|name, with "-" for a party known by name but without an id, so
// one string comparison covers the whole result.
std::string linkText(const std::optional<LinkedPartyInfo>& p)
{
    return p ? (p->type + "|" + p->id.value_or("-") + "|" + p->name).toStdString() : "none";
}

TransactionModel entry(std::optional<QString> notes, std::optional<QString> customer = {}, std::optional<QString> supplier = {},
                       LedgerPaymentMethod method = LedgerPaymentMethod::cash)
{
    TransactionModel t;
    t.notes = notes;
    t.customerId = customer;
    t.supplierId = supplier;
    t.paymentMethod = method;
    return t;
}

// The viewer says whose ledger is open, and an empty viewer means no one's. The table fixes which
// source wins when several could answer, so a change in the order of the checks shows up here.
TEST(LinkedPartyResolverTest, LedgerEntries)
{
    struct Row {
        const char* what;
        TransactionModel entry;
        LedgerViewer viewer;
        const char* party;
    };
    // In the second row the tag's id zz is unknown, yet its name equals the viewed customer's
    // apart from letter case, and that is enough to skip it. A bank payment's note yields a name
    // but no id, even though City Bank is in the list. A supplier phrase keeps the name as typed,
    // "city traders", while the id comes from the list.
    const Row rows[] = {
        {"own tag skipped, supplier answered", entry("x [Party:customer:c1:Green Mart]", "c1", "s1"), {.currentCustomerId = "c1"}, "supplier|s1|City Traders"},
        {"own tag by name only is skipped too", entry("[Party:customer:zz:green mart]", {}, "s1"), {.currentCustomerId = "c1"}, "supplier|s1|City Traders"},
        {"another party's tag is the answer", entry("[Party:bank:b1:City Bank]", "c1"), {.currentCustomerId = "c1"}, "bank|b1|City Bank"},
        {"bank payment names its bank", entry("Bank - City Bank", "c1", {}, LedgerPaymentMethod::bank), {.currentCustomerId = "c1"}, "bank|-|City Bank"},
        {"bank payment without notes", entry(std::nullopt, "c1", {}, LedgerPaymentMethod::bank), {.currentCustomerId = "c1"}, "bank|-|Bank"},
        {"customer seen from a supplier", entry("n", "c2", "s1"), {.currentSupplierId = "s1"}, "customer|c2|Ali"},
        {"both columns, nobody viewing: the supplier", entry("n", "c2", "s1"), {}, "supplier|s1|City Traders"},
        {"phrase of the viewed customer gives nothing", entry("From Customer: Green Mart (Payment Received)", "c1"), {.currentCustomerId = "c1"}, "none"},
        {"phrase of another customer", entry("From Customer: Ali (Payment Received)", "c1"), {.currentCustomerId = "c1"}, "customer|c2|Ali"},
        {"supplier phrase", entry("From Supplier: city traders (Payment Given)"), {}, "supplier|s1|city traders"},
        {"cash book, exact case", entry("Cash Book transfer"), {}, "cashbook|-|Cash Book"},
        {"cash book in small letters is not", entry("cash book transfer"), {}, "none"},
        {"a phrase in capitals", entry("FROM CUSTOMER: Ali (PAYMENT RECEIVED)"), {}, "customer|c2|Ali"},
        {"a phrase after the user's words", entry("rent, from Green Mart (Payment Received)"), {}, "customer|c1|Green Mart"},
        {"a tag in small letters", entry("paid [party:supplier:s1:City Traders]"), {}, "supplier|s1|City Traders"},
        {"a note that names no one", entry("rice 10 kg"), {}, "none"},
        {"words without a phrase's brackets", entry("from the market"), {}, "none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The lists go in as banks, customers, suppliers here, but as customers, suppliers, banks
        // in forCashEntry. They share one type, so the compiler does not catch a mix-up.
        EXPECT_EQ(linkText(LinkedPartyResolver::forTransaction(row.entry, kBanks, kCustomers, kSuppliers, row.viewer)), row.party);
    }
}

TEST(LinkedPartyResolverTest, CashEntries)
{
    struct Row {
        const char* what;
        CashEntryLink entry;
        BankViewer viewer;
        const char* party;
    };
    // A cash entry can name its party in the description, the category or the party columns. The
    // viewed bank is ruled out twice in one row: by id in the tag, and by name without letter case
    // in the category. The category prefix needs the blanks around its dash. A type that is
    // neither customer nor supplier, such as staff, comes back with the type standing in for the
    // name.
    const Row rows[] = {
        {"unknown customer named in the phrase", {.description = "From Customer: Nadeem (Payment Received)"}, {}, "customer|-|Nadeem"},
        {"empty party id falls through to phrases", {.description = "From Supplier: City Traders (Cash Out)", .partyType = "customer", .partyId = ""}, {}, "supplier|s1|City Traders"},
        {"viewed bank answers nothing", {.description = "[Party:bank:b1:City Bank]", .category = "Bank \u2014 City Bank"}, {.currentBankId = "b1", .currentBankName = "city bank"}, "none"},
        {"bare bank prefix", {.category = "Bank \u2014 "}, {}, "bank|-|Bank"},
        {"no spaces is no bank prefix", {.category = "Bank\u2014City"}, {}, "none"},
        {"another type passes through", {.partyType = "staff", .partyId = "st1"}, {}, "staff|st1|staff"},
        {"party columns", {.partyType = "customer", .partyId = "c2"}, {}, "customer|c2|Ali"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(linkText(LinkedPartyResolver::forCashEntry(row.entry, kCustomers, kSuppliers, kBanks, row.viewer)), row.party);
    }
}

} // namespace
} // namespace tv
