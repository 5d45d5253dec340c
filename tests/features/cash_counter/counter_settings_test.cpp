// The counter's currencies as stored on the device: the JSON of a shop's own currencies keeps
// its numbers' kinds, and the four settings read back with their defaults for what is missing.
#include "core/services/preferences.h"
#include "features/cash_counter/services/cash_count.h"
#include "features/cash_counter/services/counter_settings.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace tv {
namespace {

// A currency of the shop's own with mixed number kinds: 100.0 and 2.5 are decimals among whole
// values, and both rare lists stay empty.
CashCurrency goldDinar()
{
    CashCurrency c;
    c.id = "custom_1740000000000";
    c.name = "Gold Dinar";
    c.code = "GDD";
    c.symbol = "🪙";
    c.flag = "🪙";
    c.banknotes = parseDenominationList("500, 100.0, 20");
    c.coins = parseDenominationList("2.5, 1");
    c.isCustom = true;
    return c;
}

TEST(CashCurrencyTest, ItsJsonKeepsEveryMemberInOrderAndEachNumbersKind)
{
    const CashCurrency c = goldDinar();
    // Compared as text, not as parsed JSON, because parsing would hide a changed member order or
    // 100.0 turned into 100.
    EXPECT_EQ(c.toJson().toStdString(),
              R"({"id":"custom_1740000000000","name":"Gold Dinar","code":"GDD","symbol":"🪙","flag":"🪙","banknotes":[500,100.0,20],)"
              R"("coins":[2.5,1],"rareBanknotes":[],"rareCoins":[],"isCustom":true})");
    const std::optional<CashCurrency> back = CashCurrency::fromJson(c.toJson());
    ASSERT_TRUE(back);
    // Equality of the values also covers how they are written, so a lost ".0" would fail here.
    EXPECT_EQ(*back, c);
    EXPECT_EQ(back->banknotes[1].text(), "100.0") << "read back as written";

    // Only the flag, the two rare lists and isCustom may be absent; each then gets a default
    // instead of refusing the currency.
    const std::optional<CashCurrency> bare = CashCurrency::fromJson(R"({"id":"x","name":"X","code":"XXX","symbol":"X","banknotes":[10],"coins":[]})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->flag, "💵");
    EXPECT_TRUE(bare->rareBanknotes.isEmpty());
    EXPECT_TRUE(bare->rareCoins.isEmpty());
    EXPECT_FALSE(bare->isCustom);
    // A value finer than a hundredth, stored elsewhere, keeps the currency: to the nearest hundredth.
    const std::optional<CashCurrency> fine = CashCurrency::fromJson(R"({"id":"x","name":"X","code":"XXX","symbol":"X","banknotes":[0.125],"coins":[]})");
    ASSERT_TRUE(fine);
    // 0.125 is 12.5 hundredths and rounds up to 0.13. Denomination::parse refuses the same number
    // when it is typed; reading stored data is more lenient, so that one fine value does not cost
    // the whole currency.
    EXPECT_EQ(fine->banknotes[0].text(), "0.13");

    // One bad member refuses the whole currency: a missing or wrongly typed symbol, a number given
    // as text, no coins list, a flag that is not a boolean. 0.001 is refused although rounding is
    // allowed, since it would round to zero.
    for (const char* refused : {R"({"id":"x","name":"X","code":"XXX","banknotes":[10],"coins":[]})",
                                R"({"id":"x","name":"X","code":"XXX","symbol":5,"banknotes":[10],"coins":[]})",
                                R"({"id":"x","name":"X","code":"XXX","symbol":"X","banknotes":[10,"20"],"coins":[]})",
                                R"({"id":"x","name":"X","code":"XXX","symbol":"X","banknotes":[10]})",
                                R"({"id":"x","name":"X","code":"XXX","symbol":"X","banknotes":[10],"coins":[],"isCustom":"yes"})",
                                R"({"id":"x","name":"X","code":"XXX","symbol":"X","banknotes":[0.001],"coins":[]})",
                                R"({"id":"x","name":"X","code":"XXX","symbol":"X","banknotes":[-5],"coins":[]})", R"([1,2])", "not json"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(CashCurrency::fromJson(refused));
    }
}

TEST(CashCurrencyTest, AnEditChangesNoneOfWhatItCannotEdit)
{
    CashCurrency c = goldDinar();
    // Set to something non-empty, so the comparison below would notice a copy that dropped the
    // rare coins.
    c.rareCoins = parseDenominationList("0.5");
    // The empty fourth argument means no banknotes, not "leave them as they are"; a caller must
    // pass the old list to keep it.
    const CashCurrency edited = c.copyWith("Dinar", "DIN", "D", {}, parseDenominationList("5"));
    EXPECT_EQ(edited.id, c.id);
    EXPECT_EQ(edited.flag, c.flag);
    EXPECT_EQ(edited.rareCoins, c.rareCoins);
    EXPECT_TRUE(edited.isCustom);
    EXPECT_EQ(edited.name, "Dinar");
    EXPECT_TRUE(edited.banknotes.isEmpty());
}

class CounterSettingsTest : public ::testing::Test {
protected:
    // Must stay declared before prefs: members are built in declaration order and destroyed in
    // reverse, so the directory exists before its path is used and outlasts the preferences stored
    // in it.
    QTemporaryDir dir;
    Preferences prefs{dir.filePath("preferences.ini")};
};

TEST_F(CounterSettingsTest, NothingStoredStartsOnTheRupee)
{
    const CounterSettings s = CounterSettings::read(prefs);
    EXPECT_EQ(s.currency.id, "PKR");
    EXPECT_EQ(s.placement, CommaPlacement::international);
    EXPECT_FALSE(s.showRare);
    EXPECT_TRUE(s.customCurrencies.isEmpty());
    // The bundled currencies alone, since the shop has added none.
    EXPECT_EQ(s.currencies().size(), 16);
}

TEST_F(CounterSettingsTest, WhatIsWrittenReadsBackWithTheShopsOwnCurrencies)
{
    CounterSettings s;
    // The chosen currency is also put in the custom list, because a chosen id that matches no
    // known currency falls back to the rupee on reading.
    s.customCurrencies = {goldDinar()};
    s.currency = goldDinar();
    s.placement = CommaPlacement::indian;
    s.showRare = true;
    ASSERT_TRUE(s.write(prefs));
    // Read through a second Preferences opened on the same path, so the check does not lean on
    // what the first object holds in memory.
    const CounterSettings back = CounterSettings::read(Preferences(prefs.filePath()));
    EXPECT_EQ(back.currency, goldDinar());
    EXPECT_EQ(back.placement, CommaPlacement::indian);
    EXPECT_TRUE(back.showRare);
    EXPECT_EQ(back.customCurrencies, QList<CashCurrency>{goldDinar()});
    // The custom list is stored as the text of one JSON array, whose opening bracket is checked
    // here.
    EXPECT_EQ(prefs.getString(CounterSettings::kCustomKey)->left(1), "[");
}

TEST_F(CounterSettingsTest, AStoredListThatCannotBeReadIsPassedOverAndLeftStored)
{
    struct Row {
        const char* what;
        const char* stored;
    };
    // The three ways a list can fail: text that does not parse, JSON of the wrong shape, and an
    // array whose element CashCurrency::fromJson refuses for want of a symbol.
    for (const Row& r : {Row{"not JSON", "[{"}, Row{"not an array", R"({"id":"x"})"},
                         Row{"an element without a symbol", R"([{"id":"custom_1","name":"A","code":"A","banknotes":[1],"coins":[]}])"}}) {
        SCOPED_TRACE(r.what);
        // All four keys are rewritten for each row, the other three with values unlike the
        // defaults, so a reader that gave up on everything after a bad list would be caught.
        ASSERT_TRUE(prefs.setValues({{CounterSettings::kCustomKey, QString::fromUtf8(r.stored)},
                                     {CounterSettings::kCurrencyKey, "USD"},
                                     {CounterSettings::kPlacementKey, "none"},
                                     {CounterSettings::kRareKey, true}}));
        const CounterSettings s = CounterSettings::read(prefs);
        EXPECT_TRUE(s.customCurrencies.isEmpty());
        EXPECT_EQ(s.currency.id, "USD");
        EXPECT_EQ(s.placement, CommaPlacement::none);
        EXPECT_TRUE(s.showRare);
        // Reading must not write the empty list back, or the shop's currencies would be lost for
        // good.
        EXPECT_EQ(prefs.getString(CounterSettings::kCustomKey), QString::fromUtf8(r.stored));
    }
    // A chosen currency that is gone (a deleted one of the shop's own) gives the rupee.
    ASSERT_TRUE(prefs.setValue(CounterSettings::kCurrencyKey, "custom_42"));
    // The custom list still holds the last row's unreadable text, so nothing can match the id and
    // the default is used.
    EXPECT_EQ(CounterSettings::read(prefs).currency.id, "PKR");
}

} // namespace
} // namespace tv
