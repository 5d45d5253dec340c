// Runs of digits set apart inside right-to-left text, and the direction a text reads in.
#include "core/utils/bidi_text.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The isolate marks are U+2066 before the run and U+2069 after it. Empty text gets no marks, and a
// run that already has them is not wrapped again.
TEST(BidiTextTest, LeftToRightRunsAreIsolatedOnce)
{
    const QString lri(QChar(0x2066)), pdi(QChar(0x2069));
    struct Case {
        const char* what;
        QString run;
        QString shown;
    };
    const Case cases[] = {
        {"an amount", QStringLiteral("-Rs.1,500"), lri + QStringLiteral("-Rs.1,500") + pdi},
        {"a date", QStringLiteral("16 Dec 2026"), lri + QStringLiteral("16 Dec 2026") + pdi},
        {"nothing stays nothing", QString(), QString()},
        {"already isolated", lri + QStringLiteral("0300") + pdi, lri + QStringLiteral("0300") + pdi},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bidi_text::leftToRight(c.run), c.shown) << c.what;
}

TEST(BidiTextTest, ATextReadsInTheDirectionOfItsFirstLetter)
{
    struct Case {
        const char* what;
        QString text;
        // Used when the text has no letter to decide by. The rows with letters pass the opposite
        // of the direction they expect, so an answer that merely returned the fallback would fail;
        // the digits and the dash expect the fallback itself.
        Qt::LayoutDirection fallback;
        Qt::LayoutDirection reads;
    };
    const Case cases[] = {
        {"Urdu", QStringLiteral("چاول 5 کلو"), Qt::LeftToRight, Qt::RightToLeft},
        {"English", QStringLiteral("Rice 5 kg"), Qt::RightToLeft, Qt::LeftToRight},
        {"digits first, then Urdu", QStringLiteral("5 کلو چاول"), Qt::LeftToRight, Qt::RightToLeft},
        {"digits only", QStringLiteral("1,500"), Qt::RightToLeft, Qt::RightToLeft},
        {"a dash only", QStringLiteral("-"), Qt::LeftToRight, Qt::LeftToRight},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bidi_text::readingDirection(c.text, c.fallback), c.reads) << c.what;
}

} // namespace
} // namespace tv
