// What the party hub's rows, tabs and cards show.
#include "features/banks/services/bank_ledger.h"
#include "features/parties/models/party_hub_tabs.h"
#include "features/parties/services/unified_party_list.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Checks the display rules behind the party hub by passing hand-made parties and figures to its
// helper functions and comparing the texts, tones, tab names and routes that come back. The row
// test turns on one convention: a positive balance means that a customer owes the shop but that
// the shop owes a supplier, while for a bank it is money held. The tab test works on indexes 0 to
// 3, then on the figures for two cards. The tests share no state.
UnifiedPartyItem item(PartyItemType type, qint64 rupees, const QString& name = "Ali", std::optional<QString> code = {})
{
    UnifiedPartyItem i;
    i.type = type;
    i.name = name;
    i.phone = "0300 1234567";
    i.balance = Money::fromRupees(rupees);
    i.bankCode = std::move(code);
    return i;
}

TEST(PartyHubRows, BalanceMeaningAmountsAndAvatars)
{
    using T = PartyItemType;
    using Tone = PartyBalanceMeaning::Tone;
    struct Row {
        const char* what;
        UnifiedPartyItem party;
        QString label;
        Tone tone;
        QString amount;
    };
    // The sign picks the label and tone, then is dropped from the amount: a customer at -1500
    // reads "You will give" with "Rs. 1,500", a supplier at -500 "You will get". Zero is settled
    // for people, but an empty bank keeps its balance label and the get tone.
    const Row rows[] = {
        {"customer owes", item(T::customer, 500), "You will get", Tone::get, "Rs. 500"},
        {"customer is owed", item(T::customer, -1500), "You will give", Tone::give, "Rs. 1,500"},
        {"customer settled", item(T::customer, 0), "Settled", Tone::settled, "Rs. 0"},
        {"supplier is owed", item(T::supplier, 500), "You will give", Tone::give, "Rs. 500"},
        {"supplier owes", item(T::supplier, -500), "You will get", Tone::get, "Rs. 500"},
        {"supplier settled", item(T::supplier, 0), "Settled", Tone::settled, "Rs. 0"},
        {"bank holds", item(T::bank, 70250), "Bank Balance", Tone::get, "Rs. 70,250"},
        {"bank overdrawn", item(T::bank, -50), "Overdrawn", Tone::give, "Rs. 50"},
        {"bank empty", item(T::bank, 0), "Bank Balance", Tone::get, "Rs. 0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const PartyBalanceMeaning m = party_hub::balanceMeaning(r.party);
        EXPECT_EQ(m.label, r.label);
        EXPECT_EQ(m.tone, r.tone);
        EXPECT_EQ(party_hub::amountText(r.party, "Rs."), r.amount);
    }
    EXPECT_EQ(party_hub::avatarText(item(T::bank, 0, "Meezan Bank", "MB")), "MB");
    // A code longer than four characters is cut to its first four.
    EXPECT_EQ(party_hub::avatarText(item(T::bank, 0, "Habib Bank", "HABIBL")), "HABI");
    EXPECT_EQ(party_hub::avatarText(item(T::bank, 0, "Habib Bank", "")), "Habib Bank") << "the name's initial is drawn";
    EXPECT_EQ(party_hub::avatarText(item(T::customer, 0, "")), "?");
    EXPECT_EQ(party_hub::subtitle(item(T::supplier, 0)), QStringLiteral("Supplier \u2022 0300 1234567"));
    EXPECT_EQ(party_hub::subtitle(item(T::bank, 0)), "0300 1234567");
}

TEST(PartyHubTabs, TabsFramesAndCards)
{
    // An index past either end lands on the nearest tab.
    EXPECT_EQ(party_hub::clampTab(7), 3);
    EXPECT_EQ(party_hub::clampTab(-2), 0);
    EXPECT_EQ(party_hub::tabName(1), UnifiedPartyList::kSuppliers);
    EXPECT_EQ(party_hub::tabName(3), UnifiedPartyList::kAll);
    EXPECT_EQ(party_hub::frameRoute(2), "/party?tab=banks");
    EXPECT_EQ(party_hub::frameTitle(2), "Bank Accounts & Wallets");
    EXPECT_EQ(party_hub::frameRoute(0), "/party");
    EXPECT_EQ(party_hub::frameTitle(3), "Party Ledger");
    EXPECT_EQ(party_hub::tabs()[1].addRoute, "/suppliers") << "suppliers are added from their list";

    // The second argument comes out as the first figure, so mixing up 10 and 90 would show here.
    const PartyHubFigures suppliers = party_hub::supplierFigures(Money::fromRupees(10), Money::fromRupees(90));
    EXPECT_EQ(suppliers.first, Money::fromRupees(90));
    EXPECT_EQ(suppliers.firstLabel, "You will give");
    EXPECT_FALSE(suppliers.firstIsGet);

    // The amounts change places on the card: 800 goes in first and comes out second.
    const PartyHubFigures bank = party_hub::bankFigures(BankNetBalance{Money::fromRupees(800), Money::fromRupees(300)});
    EXPECT_EQ(bank.first, Money::fromRupees(300)) << "what came in first";
    EXPECT_EQ(bank.second, Money::fromRupees(800));
    EXPECT_EQ(bank.firstLabel, "Total In");
    EXPECT_EQ(bank.secondLabel, "Bank Balance");
}

} // namespace
} // namespace tv
