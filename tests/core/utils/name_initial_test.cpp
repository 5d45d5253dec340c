/*
 * Pins nameInitial, which passes over marks, blanks, punctuation and emoji to the first letter or
 * digit and returns it as a reader sees it, in upper case where that keeps it one letter. A name
 * with neither gives an empty string.
 */
#include "core/utils/name_initial.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(NameInitialTest, TheFirstLetterOrDigitOfAnyScriptWhole)
{
    struct Row {
        const char* what;
        QString name;
        QString initial;
    };
    // One initial may take several code units: "e" with its combining accent gives two, and the
    // letter outside the basic plane is a surrogate pair, so cutting after one unit would break
    // both. Plain upper-casing would turn "ß" into "SS", so it stays as it is.
    const Row rows[] = {
        {"latin, lower case", QStringLiteral("ali raza"), QStringLiteral("A")},
        {"urdu", QStringLiteral("احمد خان"), QStringLiteral("ا")},
        {"urdu after a right-to-left mark", QStringLiteral("\u200Fاحمد"), QStringLiteral("ا")},
        {"urdu after an arabic letter mark and blanks", QStringLiteral("  \u061Cعلی"), QStringLiteral("ع")},
        {"a name in an isolate", QStringLiteral("\u2067Ali\u2069"), QStringLiteral("A")},
        {"punctuation in front", QStringLiteral("(!) Khalid"), QStringLiteral("K")},
        {"an emoji in front", QStringLiteral("\U0001F600 Sara"), QStringLiteral("S")},
        {"a letter with its mark", QStringLiteral("e\u0301lan"), QStringLiteral("E\u0301")},
        {"a devanagari conjunct", QStringLiteral("क्षमा"), QStringLiteral("क्ष")},
        {"outside the basic plane", QStringLiteral("\U00010400x"), QStringLiteral("\U00010400")},
        {"a digit", QStringLiteral("7 Star Traders"), QStringLiteral("7")},
        {"a letter whose capital is two letters", QStringLiteral("ßeta"), QStringLiteral("ß")},
        {"only punctuation", QStringLiteral("!!! ..."), QString()},
        {"blank", QStringLiteral("   "), QString()},
        {"empty", QString(), QString()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(nameInitial(row.name), row.initial) << row.what;
}

} // namespace
} // namespace tv
