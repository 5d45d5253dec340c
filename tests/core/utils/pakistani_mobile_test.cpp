// The one reading of Pakistani mobile numbers: what is stored for each way of writing one, and
// what a phone field shows while it is typed or pasted.
#include "core/utils/pakistani_mobile.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(PakistaniMobile, StoredFormOrRefusal)
{
    struct Case {
        const char* typed;
        const char* stored; // null: refused
    };
    const Case cases[] = {
        {"03001234567", "+923001234567"},
        {"0300 1234567", "+923001234567"},
        {"0300-1234567", "+923001234567"},
        {"3001234567", "+923001234567"},
        {"300-1234567", "+923001234567"},
        {"923001234567", "+923001234567"},
        {"+923001234567", "+923001234567"},
        {"+92 300 1234567", "+923001234567"},
        {"+92-300-1234567", "+923001234567"},
        {"  +92 321 7654321 ", "+923217654321"},
        {"", nullptr},
        {"030012345678", nullptr},      // one digit too many
        {"0300123456", nullptr},        // one too few
        {"04235761234", nullptr},       // a Lahore landline
        {"4001234567", nullptr},        // not a mobile's leading 3
        {"+44 7700 900123", nullptr},   // another country
        {"0300.1234567", nullptr},      // only blanks and dashes may part the groups
        {"0300-1234567 ext", nullptr},
        {"++923001234567", nullptr},
        {"92-0300-1234567", nullptr},   // trunk 0 after the country code
        {"٠٣٠٠١٢٣٤٥٦٧", nullptr},       // Arabic-Indic digits are not what the server matches
        {"0300-123-4567", "+923001234567"},
        {"--0300--1234567--", "+923001234567"},
        {"03001234567\n-", "+923001234567"},   // one line break may end the number
        {"0300\n1234567", nullptr},
        {"03001234567\n\n-", nullptr},
        {"03001234567\r-", nullptr},
        {"0300\t1234567", nullptr},        // a tab is not a blank between groups
        {"00923001234567", nullptr},      // the international prefix is for typing only
        {"+03001234567", nullptr},
        {"+3001234567", nullptr},
        {"9203001234567", nullptr},
        {"0092", nullptr},
        {"3", nullptr},
        {"300123456a", nullptr},
    };
    for (const Case& c : cases) {
        const auto stored = PakistaniMobile::normalise(QString::fromUtf8(c.typed));
        if (c.stored)
            EXPECT_EQ(stored.value_or("(refused)"), c.stored) << c.typed;
        else
            EXPECT_FALSE(stored) << c.typed << " -> " << stored->toStdString();
    }
}

TEST(PakistaniMobile, WhatTheFieldShows)
{
    struct Case {
        const char* what;
        const char* before;
        const char* after;
        const char* shown;
    };
    const Case cases[] = {
        {"typed with its trunk 0", "", "0", "0"},
        {"the 3 after the trunk 0 drops it", "0", "03", "3"},
        {"a whole local number pasted", "", "0300 1234567", "300-1234567"},
        {"a local number with its dash pasted", "", "0300-1234567", "300-1234567"},
        {"an international number pasted", "", "+92 300 1234567", "300-1234567"},
        {"the country code without its plus", "", "923001234567", "300-1234567"},
        {"the international call prefix", "", "0092 300 1234567", "300-1234567"},
        {"the country code typed key by key", "92", "923", "3"},
        {"an eleventh national digit is refused", "300-1234567", "300-12345678", "300-1234567"},
        {"a paste that would make too many digits is refused", "312", "3120300 1234567", "312"},
        {"letters are dropped", "30", "30a", "30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PakistaniMobile::formatEdit(c.before, c.after), c.shown) << c.what;
}

} // namespace
} // namespace tv
