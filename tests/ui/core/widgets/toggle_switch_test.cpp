/*
 * Clicks a switch in both layout directions and reads the knob's place from the painted pixels,
 * then switches it off from code and looks again. The direction is set on the whole application,
 * so the fixture resets it after each test.
 */
#include "core/widgets/toggle_switch.h"
#include "kit_test.h"

#include <QtTest/QTest>

namespace tv {
namespace {

class ToggleSwitchTest : public test::KitTest {
protected:
    void TearDown() override
    {
        qApp->setLayoutDirection(Qt::LeftToRight);
        KitTest::TearDown();
    }
};

// The knob is white; the track around it takes the theme's colour.
bool knobAt(ToggleSwitch& s, bool trailingEnd)
{
    const QImage picture = s.grab().toImage();
    const bool rtl = s.layoutDirection() == Qt::RightToLeft;
    // The knob's centre lies half a height in from its end. The trailing end is on the right
    // unless the layout is mirrored: for right to left, true != true is false and x is height / 2.
    const int x = (trailingEnd != rtl) ? s.width() - s.height() / 2 : s.height() / 2;
    return picture.pixelColor(x, s.height() / 2) == Qt::white;
}

TEST_F(ToggleSwitchTest, AClickSlidesTheKnobToTheTrailingEndInEitherDirection)
{
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        qApp->setLayoutDirection(direction);
        QWidget window;
        auto* toggle = new ToggleSwitch(&window);
        window.show();
        EXPECT_TRUE(knobAt(*toggle, false));
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_TRUE(toggle->isChecked());
        EXPECT_TRUE(test::waitUntil([&] { return knobAt(*toggle, true); }));
        toggle->setChecked(false);
        EXPECT_TRUE(test::waitUntil([&] { return knobAt(*toggle, false); }));
    }
}

} // namespace
} // namespace tv
