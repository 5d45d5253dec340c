// The command line's UTF-16 arguments as the UTF-8 texts the application receives, and the order
// the native plugins are registered in.
#include "common/plugin_order.h"
#include "common/utf16_to_utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using tv::runner::kMaxArgumentUnits;

std::u16string units(std::initializer_list<char16_t> list)
{
    return std::u16string(list);
}

// 0x1F600 - 0x10000 = 0xF600; its upper bits 0x3D added to 0xD800 give this half, and its lower
// ten bits 0x200 added to 0xDC00 give the other.
const char16_t kHigh = 0xD83D; // first half of U+1F600
const char16_t kLow = 0xDE00;  // its second half

TEST(WideToUtf8Test, ValidTextsWholeAndInvalidOnesEmpty)
{
    struct Case {
        const char* name;
        std::optional<std::u16string> text; // none: a null pointer
        std::string expect;
    };
    // Must stay longer than kMaxArgumentUnits, or the row that expects a cut tests nothing.
    const std::u16string longAscii(40'000, u'a');
    // The first half takes the last unit that fits and the second falls outside, so the result
    // ends one unit short of the limit. With one 'a' fewer, as in the next text, both halves fit
    // and only the "b" is lost.
    const std::u16string pairSplitByTheCut = std::u16string(kMaxArgumentUnits - 1, u'a') + kHigh + kLow + u"b";
    const std::u16string pairEndingAtTheCut = std::u16string(kMaxArgumentUnits - 2, u'a') + kHigh + kLow + u"b";
    // Up to the cut this equals pairSplitByTheCut. Only the unit after the cut tells a valid pair,
    // which is left out, from a broken one, which empties the whole text.
    const std::u16string brokenPairAtTheCut = std::u16string(kMaxArgumentUnits - 1, u'a') + kHigh + u"b";
    const Case cases[] = {
        {"ASCII", u"talvoro://admin", "talvoro://admin"},
        {"a blank inside one argument", u"Ali Traders", "Ali Traders"},
        {"Urdu", u"\u062F\u06A9\u0627\u0646", "\xD8\xAF\xDA\xA9\xD8\xA7\xD9\x86"},
        {"an emoji as a pair", units({u'x', kHigh, kLow, u'y'}), "x\xF0\x9F\x98\x80y"},
        {"an unpaired first half", units({u'a', kHigh, u'b'}), ""},
        {"a lone second half", units({u'a', kLow, u'b'}), ""},
        {"a first half at the end", units({u'a', kHigh}), ""},
        {"null", std::nullopt, ""},
        {"empty", u"", ""},
        {"longer than the limit: cut", longAscii, std::string(kMaxArgumentUnits, 'a')},
        {"a pair the cut would split: left out whole", pairSplitByTheCut, std::string(kMaxArgumentUnits - 1, 'a')},
        {"a pair that ends at the cut: kept", pairEndingAtTheCut, std::string(kMaxArgumentUnits - 2, 'a') + "\xF0\x9F\x98\x80"},
        {"an unpaired first half at the cut", brokenPairAtTheCut, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tv::runner::wideToUtf8(c.text ? c.text->c_str() : nullptr), c.expect);
    }
}

TEST(WideToUtf8Test, ArgumentsAfterTheProgramNameKeepTheirCount)
{
    const std::u16string broken = units({u'a', kLow});
    // An argument that cannot be converted becomes an empty text in its place, so "Ali Traders"
    // remains the second after it and later arguments do not shift.
    EXPECT_EQ(tv::runner::argumentsAfterProgramName({u"talvoro.exe", u"talvoro://admin", broken.c_str(), u"Ali Traders"}),
              (std::vector<std::string>{"talvoro://admin", "", "Ali Traders"}));
    EXPECT_EQ(tv::runner::argumentsAfterProgramName({u"talvoro.exe"}), std::vector<std::string>{});
    // With no program name to skip, the result must be empty too.
    EXPECT_EQ(tv::runner::argumentsAfterProgramName({}), std::vector<std::string>{});
}

TEST(PluginOrderTest, AlphabeticalByRegistrarNameAndStable)
{
    using Plugin = tv::runner::NamedPlugin<int>;
    // The numbers are the positions in this list. "deep_links" stands at 2 and 5, so the expected
    // 2 before 5 shows that equal names keep their given order.
    const std::vector<Plugin> given{{"url_launcher", 1}, {"deep_links", 2}, {"printing", 3}, {"connectivity", 4},
                                    {"deep_links", 5}, {"file_selector", 6}};
    std::vector<std::pair<std::string, int>> order;
    for (const Plugin& p : tv::runner::inRegistrationOrder(given))
        order.emplace_back(p.registrarName, p.plugin);
    EXPECT_EQ(order, (std::vector<std::pair<std::string, int>>{
                         {"connectivity", 4}, {"deep_links", 2}, {"deep_links", 5}, {"file_selector", 6}, {"printing", 3},
                         {"url_launcher", 1}}));
}

} // namespace
