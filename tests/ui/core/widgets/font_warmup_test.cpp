// The fonts the lock screen makes ready are the fonts the home's styled text resolves to: a font
// that differs in any property is another entry of the font cache, and the home would make it
// again on its first paint.
#include "core/theme/font_warmup.h"
#include "kit_test.h"

#include <QCoro/QCoroTask>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLabel>

namespace tv {
namespace {

class FontWarmupTest : public test::KitTest {
protected:
    void SetUp() override
    {
        test::KitTest::SetUp();
        m_font = QGuiApplication::font();
        // The application's own font, as its start sets it.
        QFont base(QStringLiteral("Inter"));
        base.setPixelSize(14);
        QGuiApplication::setFont(base);
    }
    void TearDown() override
    {
        QGuiApplication::setFont(m_font);
        test::KitTest::TearDown();
    }
    // The font a label of the home gets from its style sheet.
    static QFont styledLabelFont(const QString& sheet)
    {
        QWidget page;
        auto* label = new QLabel(QStringLiteral("Rs. 1,250"), &page);
        label->setStyleSheet(sheet);
        label->ensurePolished();
        return label->font();
    }

private:
    QFont m_font;
};

TEST_F(FontWarmupTest, EachFontMadeReadyIsTheOneAStyledLabelGets)
{
    const QList<QFont> fonts = font_warmup::homeFonts();
    ASSERT_FALSE(fonts.isEmpty());
    for (const QFont& font : fonts) {
        SCOPED_TRACE(font.toString().toStdString());
        const QString sheet = QStringLiteral("QLabel { color: #111827; font-size: %1px; font-weight: %2; background: transparent; }")
                                  .arg(font.pixelSize())
                                  .arg(font.weight());
        EXPECT_EQ(styledLabelFont(sheet), font);
    }
    // The greeting's styled fonts too, and the plain label's before any style of its own.
    const QList<QFont> greeting = font_warmup::greetingFonts();
    ASSERT_EQ(greeting.size(), 3);
    EXPECT_EQ(greeting[0], QGuiApplication::font());
    EXPECT_EQ(styledLabelFont(QStringLiteral("color: #111827; font-size: 16px; font-weight: 700;")), greeting[1]);
    EXPECT_EQ(styledLabelFont(QStringLiteral("color: #111827; font-size: 19px; font-weight: 800;")), greeting[2]);
}

TEST_F(FontWarmupTest, WhetherAFontDrawsACodePointIsAskedOncePerFont)
{
    const QFont font = font_warmup::homeFonts().first();
    for (char32_t codePoint : {char32_t(U'A'), font_warmup::kWavingHand, char32_t(0xE000)}) {
        SCOPED_TRACE(uint(codePoint));
        const bool drawn = QFontMetrics(font).inFontUcs4(codePoint);
        EXPECT_EQ(font_warmup::draws(font, codePoint), drawn);
        EXPECT_EQ(font_warmup::draws(font, codePoint), drawn) << "the kept answer";
    }
    EXPECT_TRUE(font_warmup::draws(font, U'A'));
}

// Asked on a thread of their own, the answers are the ones this thread finds for the same fonts,
// kept for draws(), and the fonts asked about are left as they were: a copy sent there that lost
// how the font falls back (an Arabic letter Inter lacks, drawn only by a fallback) or that shared
// its private with the caller's font would show here.
TEST_F(FontWarmupTest, AnswersLearntOnAnotherThreadAreThisThreadsAndKept)
{
    QFont unmerged = font_warmup::homeFonts().last();
    unmerged.setStyleStrategy(QFont::NoFontMerging);
    QList<QFont> fonts = font_warmup::greetingFonts();
    fonts.append(unmerged);
    const struct {
        const char* name;
        char32_t codePoint;
    } cases[] = {{"a Latin letter", U'A'}, {"the waving hand", font_warmup::kWavingHand}, {"an Arabic letter", U'\u0627'}, {"a private-use point", 0xE001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList keysBefore;
        for (const QFont& font : fonts)
            keysBefore.append(font.key());
        const QList<bool> learnt = QCoro::waitFor(font_warmup::learnDraws(fonts, c.codePoint));
        ASSERT_EQ(learnt.size(), fonts.size());
        for (qsizetype i = 0; i < fonts.size(); ++i) {
            SCOPED_TRACE(fonts[i].toString().toStdString());
            EXPECT_EQ(fonts[i].key(), keysBefore[i]);
            const bool here = QFontMetrics(fonts[i]).inFontUcs4(c.codePoint);
            EXPECT_EQ(learnt[i], here);
            EXPECT_EQ(font_warmup::draws(fonts[i], c.codePoint), here) << "the kept answer";
        }
    }
    // The Arabic letter tells the two apart: with fallbacks a font draws it, without them Inter does not.
    EXPECT_TRUE(font_warmup::draws(fonts.first(), U'\u0627'));
    EXPECT_FALSE(font_warmup::draws(unmerged, U'\u0627'));
    // Asked again, the kept answer comes back.
    EXPECT_EQ(QCoro::waitFor(font_warmup::learnDraws({unmerged}, U'\u0627')), QList<bool>{false});
}

} // namespace
} // namespace tv
