// The fonts the lock screen makes ready are the fonts the home's styled text resolves to: a font
// that differs in any property is another entry of the font cache, and the home would make it
// again on its first paint.
#include "core/theme/font_warmup.h"
#include "kit_test.h"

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

} // namespace
} // namespace tv
