// Fonts scaled from what a label shows: a style sheet sizes the theme's texts in pixels, so the
// scale must follow pixels there and points elsewhere, never asking for a size of zero or less.
#include "core/widgets/scaled_font.h"
#include "kit_test.h"

#include <QtWidgets/QLabel>

namespace tv {
namespace {

class ScaledFontTest : public test::KitTest {};

TEST_F(ScaledFontTest, ScalesInTheUnitTheFontIsSizedIn)
{
    QLabel themed(QStringLiteral("Ali"));
    themed.setProperty("tvText", "bodyMedium"); // 14px in the theme's style sheet
    themed.ensurePolished();
    ASSERT_EQ(themed.font().pixelSize(), 14) << "the theme sizes this text in pixels";

    QFont points;
    points.setPointSizeF(10);
    QFont tiny;
    tiny.setPixelSize(3);
    struct Case {
        const char* what;
        QFont font;
        qreal factor;
        int pixels; // -1: sized in points
        qreal pointsAfter;
    };
    const Case cases[] = {
        {"a themed label's text made larger", themed.font(), 1.5, 21, -1},
        {"a themed label's text made smaller", themed.font(), 0.85, 12, -1},
        {"a font sized in points", points, 1.2, -1, 12},
        {"a pixel font never shrinks to nothing", tiny, 0.1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QFont scaled = scaledFont(c.font, c.factor);
        EXPECT_EQ(scaled.pixelSize(), c.pixels);
        if (c.pixels < 0) {
            EXPECT_DOUBLE_EQ(scaled.pointSizeF(), c.pointsAfter);
        }
    }
}

} // namespace
} // namespace tv
