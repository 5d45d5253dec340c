/*
 * Checks KitButton from outside: its font, its focus, its rendered pixels and its child spinner.
 * The tests share no state, since each builds its own buttons. Capitals are checked on polished
 * but unshown buttons, while the focus test needs a shown, active window with two buttons so that
 * Tab has somewhere to come from. The busy test runs the same on and off cycle from both enabled
 * states.
 */
#include "core/widgets/buttons.h"
#include "core/widgets/spinner.h"
#include "kit_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace tv {
namespace {

using KitButtonTest = test::KitTest;

TEST_F(KitButtonTest, MainButtonsSpeakInCapitalsAndTheRestAsWritten)
{
    struct Row {
        ButtonKind kind;
        bool chip;
        QFont::Capitalization shown;
    };
    for (const Row& row : {Row{ButtonKind::filled, false, QFont::AllUppercase}, Row{ButtonKind::danger, false, QFont::AllUppercase},
                           Row{ButtonKind::outlined, false, QFont::MixedCase}, Row{ButtonKind::text, false, QFont::MixedCase},
                           Row{ButtonKind::filled, true, QFont::MixedCase}}) {
        std::unique_ptr<KitButton> button(row.chip ? chipButton("Cash", nullptr) : new KitButton("Create Business", row.kind));
        // The chip is set to filled like the first row, so those two rows differ only in how the
        // button was made: the main button shows capitals, the chip does not.
        button->setKind(row.kind);
        // A widget's style is applied at polish, which otherwise waits for the first show; these
        // buttons are never shown.
        button->ensurePolished();
        EXPECT_EQ(button->font().capitalization(), row.shown) << int(row.kind) << (row.chip ? " chip" : "");
        EXPECT_NE(button->text(), button->text().toUpper()) << "the text itself stays as written";
    }
}

TEST_F(KitButtonTest, TheKeyboardsFocusShowsARingAndEnterPresses)
{
    QWidget window;
    auto* first = new KitButton("Back", ButtonKind::outlined, &window);
    auto* second = new KitButton("Continue", ButtonKind::filled, &window);
    first->setGeometry(10, 10, 160, 48);
    second->setGeometry(180, 10, 160, 48);
    window.resize(360, 70);
    window.show();
    window.activateWindow();
    // activateWindow() only asks the window system; this makes the window active at once, without
    // which hasFocus() stays false.
    QApplication::setActiveWindow(&window);
    int pressed = 0;
    QObject::connect(second, &QPushButton::clicked, [&] { ++pressed; });

    const QImage plain = second->grab().toImage();
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_FALSE(second->showsFocusRing()) << "a click shows no ring";
    // The mouse click was counted too; from zero, the final 1 can only come from Return.
    pressed = 0;
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_TRUE(second->showsFocusRing());
    EXPECT_NE(second->grab().toImage(), plain) << "the ring is drawn";
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
}

TEST_F(KitButtonTest, BusyDisablesShowsASpinnerKeepsTheSizeAndRestoresTheEnabledState)
{
    for (const bool enabledBefore : {true, false}) {
        SCOPED_TRACE(enabledBefore ? "was enabled" : "was disabled");
        KitButton button("Save customer", ButtonKind::filled, IconKind::check);
        button.setEnabled(enabledBefore);
        button.show();
        const QSize before = button.sizeHint();
        button.setBusy(true);
        EXPECT_FALSE(button.isEnabled());
        EXPECT_EQ(button.sizeHint(), before);
        auto* spinner = button.findChild<Spinner*>();
        ASSERT_TRUE(spinner);
        EXPECT_TRUE(spinner->isVisible());
        EXPECT_TRUE(spinner->isSpinning());
        button.setBusy(false);
        // The round that starts disabled catches a setBusy(false) that simply enables the button.
        EXPECT_EQ(button.isEnabled(), enabledBefore);
        EXPECT_FALSE(spinner->isVisible());
        EXPECT_FALSE(spinner->isSpinning());
    }
}

} // namespace
} // namespace tv
