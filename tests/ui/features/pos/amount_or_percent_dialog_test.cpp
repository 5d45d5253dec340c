// The amount-or-percent dialog as the cashier meets it: what it opens with, the "≈" hint in both
// modes, the quick percentages following the typing, the mode switch, "DONE" with what was
// typed, values it refuses with the reason, and the keyboard's Enter and Escape.
#include "features/pos/widgets/amount_or_percent_dialog.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <memory>

namespace tv {
namespace {

// Builds the request the tests share. The order of the quick percentages matters: the tests reach
// the buttons by index, so quick(1) is "10%" and quick(3) is "16%". With only a base given, the
// dialog opens in percent mode on a value of 0.
AmountOrPercentRequest discountOf(Money base, double current = 0, bool isAmount = false)
{
    return {.title = QStringLiteral("Discount"),
            .currentValue = current,
            .isAmount = isAmount,
            .base = base,
            .currencySymbol = QStringLiteral("Rs."),
            .quickPercentages = {5, 10, 15, 16}};
}

// Runs the dialog through its real ask() call inside a shown host window. A test opens it with
// open(), types and clicks on widgets found by object name, then calls finish() before reading the
// answer. One dialog at a time: the lookups take the first one found under the host.
class AmountOrPercentDialogTest : public test::ScreenTest {
protected:
    // Both fields are needed, because an empty answer alone could mean that the dialog is still
    // open or that it was dismissed. The answer means something only once finished is true.
    struct Asked {
        bool finished = false;
        std::optional<AmountOrPercent> answer;
    };

    void SetUp() override
    {
        ScreenTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(1366, 768);
        host->show();
        // The focus check and the typed keys need an active window, so no test starts before the
        // host has become one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }
    void TearDown() override
    {
        // The host goes first and takes any dialog still open under it along. Events left over
        // from that are then run before the language changes. English is put back because some
        // tests leave Urdu chosen.
        host.reset();
        test::settle();
        test::chooseLanguage(QStringLiteral("en"));
        ScreenTest::TearDown();
    }

    // The request and the shared record are taken by value, since this coroutine runs detached and
    // goes on after open() has returned; references to that call's locals would dangle at the
    // first suspension.
    static QCoro::Task<> askInto(QWidget* parent, AmountOrPercentRequest request, std::shared_ptr<Asked> asked)
    {
        auto asking = AmountOrPercentDialog::ask(parent, std::move(request));
        asked->answer = co_await asking;
        // Set last, so whoever sees finished as true can already read the answer.
        asked->finished = true;
    }
    // Opens the dialog through ask(), as the screens do.
    std::shared_ptr<Asked> open(AmountOrPercentRequest request)
    {
        auto asked = std::make_shared<Asked>();
        startDetached(askInto(host.get(), std::move(request), asked));
        test::waitUntil([this] { return dialog() && dialog()->isVisible(); });
        test::settle();
        return asked;
    }
    // Looked up afresh on each call, so no pointer is kept to a dialog that has closed. Null when
    // the host holds none, which open() relies on while it waits.
    AmountOrPercentDialog* dialog() const { return host->findChild<AmountOrPercentDialog*>(); }
    QLineEdit* field() const { return dialog()->findChild<QLineEdit*>("amountDialogField"); }
    QLabel* label(const char* name) const { return dialog()->findChild<QLabel*>(QLatin1String(name)); }
    // A hidden hint reads as an empty string, so a case that expects no hint simply compares with
    // "".
    QString hint() const { return label("amountDialogHint")->isVisibleTo(dialog()) ? label("amountDialogHint")->text() : QString(); }
    // Null past the last button; highlighted() uses that as the end of its loop.
    QPushButton* quick(int i) const { return dialog()->findChild<QPushButton*>(QStringLiteral("amountDialogQuick%1").arg(i)); }
    void click(const char* name) const { QTest::mouseClick(dialog()->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton); }
    // Goes through key events as a cashier's typing does, instead of setting the text. The
    // Backspace is what makes retype("") work: with no keys to follow, the selected text would
    // otherwise stay in the field.
    void retype(const QString& text) const
    {
        field()->selectAll();
        QTest::keyClick(field(), Qt::Key_Backspace);
        QTest::keyClicks(field(), text);
    }
    // The quick percentages shown highlighted, by label.
    QStringList highlighted() const
    {
        QStringList on;
        for (int i = 0; quick(i); ++i)
            if (quick(i)->isChecked())
                on << quick(i)->text();
        return on;
    }
    static void finish(const std::shared_ptr<Asked>& asked) { test::waitUntil([&] { return asked->finished; }); }

    std::unique_ptr<QWidget> host;
};

TEST_F(AmountOrPercentDialogTest, OpensWithTheValueWrittenShortTheFieldFocusedAndTheBadgeOfItsMode)
{
    const struct {
        const char* name;
        double current;
        bool isAmount;
        const char* field;
        const char* badge;
    } cases[] = {
        {"nothing yet", 0, false, "", "%"},
        {"a whole value", 10, false, "10", "%"},
        {"a fraction", 12.5, false, "12.5", "%"},
        {"an amount", 250, true, "250", "Rs."},
        {"below 0 shows nothing", -5, true, "", "Rs."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto asked = open(discountOf(Money::fromRupees(1000), c.current, c.isAmount));
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(label("amountDialogTitle")->text(), "Discount");
        EXPECT_EQ(field()->text(), c.field);
        EXPECT_EQ(field()->placeholderText(), "0");
        EXPECT_EQ(focused(), field()) << "typing starts at once";
        EXPECT_EQ(label("amountDialogBadge")->text(), c.badge);
        EXPECT_EQ(dialog()->isAmountMode(), c.isAmount);
        // Each case closes its dialog and waits for the answer, so the next open() doesn't meet
        // the one before.
        QTest::keyClick(field(), Qt::Key_Escape);
        finish(asked);
    }
}

TEST_F(AmountOrPercentDialogTest, TheHintConvertsAgainstTheBaseInEitherMode)
{
    // The percent cases give rupees and the amount cases a percentage. 12.5 % of Rs. 999.50 is
    // 124.9375, shown rounded as 124.94; 109.35 of 1093.50 is 10.0%. A base of 0, an empty field,
    // a typed 0 and unreadable text all leave the hint away.
    const struct {
        const char* name;
        Money base;
        bool isAmount;
        const char* typed;
        const char* hint;
    } cases[] = {
        {"16 % of 1000", Money::fromRupees(1000), false, "16", "≈ Rs. 160.00"},
        {"12.5 % keeps its paisas", Money::fromPaisas(99'950), false, "12.5", "≈ Rs. 124.94"},
        {"50 of 1000", Money::fromRupees(1000), true, "50", "≈ 5.0% of Rs. 1000"},
        {"a base with paisas is written exactly", Money::fromPaisas(109'350), true, "109.35", "≈ 10.0% of Rs. 1093.50"},
        {"a base of 0", Money{}, false, "16", ""},
        {"nothing typed", Money::fromRupees(1000), false, "", ""},
        {"0 typed", Money::fromRupees(1000), true, "0", ""},
        {"unreadable", Money::fromRupees(1000), true, "abc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto asked = open(discountOf(c.base, 0, c.isAmount));
        retype(QString::fromUtf8(c.typed));
        EXPECT_EQ(hint(), QString::fromUtf8(c.hint));
        QTest::keyClick(field(), Qt::Key_Escape);
        finish(asked);
    }
}

TEST_F(AmountOrPercentDialogTest, QuickPercentagesFollowTheTypingAndSwitchToPercent)
{
    auto asked = open(discountOf(Money::fromRupees(1000), 0, false));
    EXPECT_EQ(quick(0)->text(), "5%");
    EXPECT_EQ(quick(3)->text(), "16%");
    // The accents by position: green, indigo, sky blue, violet.
    const char* accents[] = {"#10b981", "#5f5af6", "#0ea5e9", "#8b5cf6"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(quick(i)->styleSheet().contains(QLatin1String(accents[i]))) << i;
    EXPECT_EQ(highlighted(), QStringList());
    retype("16");
    EXPECT_EQ(highlighted(), QStringList{"16%"}) << "typed by hand, as a tap would";
    // The match is by value and not by text: "16.0" still lights the 16% button, while 15.5 lights
    // neither 15% nor 16%.
    retype("16.0");
    EXPECT_EQ(highlighted(), QStringList{"16%"});
    retype("15.5");
    EXPECT_EQ(highlighted(), QStringList());

    click("amountDialogAmountMode");
    retype("16");
    EXPECT_EQ(highlighted(), QStringList()) << "16 rupees is no percentage";
    EXPECT_EQ(label("amountDialogBadge")->text(), "Rs.");

    QTest::mouseClick(quick(1), Qt::LeftButton);
    EXPECT_FALSE(dialog()->isAmountMode()) << "a quick percentage switches to percent";
    EXPECT_EQ(field()->text(), "10") << "and replaces the typed amount";
    EXPECT_EQ(highlighted(), QStringList{"10%"});
    EXPECT_EQ(hint(), "≈ Rs. 100.00");
    EXPECT_TRUE(dialog()->isVisible()) << "it does not close the dialog";

    // Switching the mode converts nothing. 50 rupees of 1000 would be 5 %, yet the field keeps
    // "50", which then reads as 50 % and gives Rs. 500.00.
    retype("50");
    click("amountDialogAmountMode");
    EXPECT_EQ(field()->text(), "50") << "the number stays as typed";
    click("amountDialogPercentMode");
    EXPECT_EQ(field()->text(), "50") << "and now means 50 %";
    EXPECT_EQ(hint(), "≈ Rs. 500.00");
    click("amountDialogDone");
    finish(asked);
    EXPECT_EQ(asked->answer, (AmountOrPercent{50, false}));
}

TEST_F(AmountOrPercentDialogTest, DoneAnswersWhatWasTypedAndZeroForNothingReadable)
{
    const struct {
        const char* name;
        bool isAmount;
        const char* typed;
        AmountOrPercent answer;
    } cases[] = {
        {"empty in percent", false, "", {0, false}},
        {"empty as an amount", true, "", {0, true}},
        {"unreadable", true, "abc", {0, true}},
        {"a padded amount", true, "  250.5 ", {250.5, true}},
        {"100 % is the most", false, "100", {100, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened on 7, so an answer of 0 shows that the emptied or unreadable field was read, and
        // not the value the dialog opened with.
        auto asked = open(discountOf(Money::fromRupees(1000), 7, c.isAmount));
        retype(QString::fromUtf8(c.typed));
        click("amountDialogDone");
        finish(asked);
        // Done on an empty field answers a real 0, which must stay distinct from the empty answer
        // of a dismissed dialog.
        ASSERT_TRUE(asked->answer.has_value());
        EXPECT_EQ(*asked->answer, c.answer);
    }
}

TEST_F(AmountOrPercentDialogTest, ABelowZeroValueOrAPercentageAboveAHundredIsRefusedWithTheReason)
{
    // Refused values differ from unreadable ones: "abc" counts as 0 in the test above, but "inf"
    // is turned down with a reason.
    const struct {
        const char* name;
        bool isAmount;
        const char* typed;
        const char* reason;
    } cases[] = {
        {"a negative amount", true, "-5", "An amount can't be below 0"},
        {"a negative percentage", false, "-5", "A percentage can't be below 0"},
        {"above 100 %", false, "150", "A percentage can't be above 100"},
        {"beyond what money holds", true, "1e20", "That amount is too large"},
        {"not a number", true, "inf", "Enter a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto asked = open(discountOf(Money::fromRupees(1000), 0, c.isAmount));
        retype(QString::fromUtf8(c.typed));
        click("amountDialogDone");
        // Only settles here, because a refused Done leaves the ask unanswered and finish() would
        // wait for nothing.
        test::settle();
        EXPECT_FALSE(asked->finished) << "the dialog stays open";
        ASSERT_TRUE(dialog()->isVisible());
        EXPECT_TRUE(label("amountDialogRefusal")->isVisible());
        EXPECT_EQ(label("amountDialogRefusal")->text(), c.reason);
        EXPECT_EQ(field()->text(), QString::fromUtf8(c.typed)) << "what was typed is kept";
        // The correction is made in the same dialog, which shows that a refusal neither ends the
        // ask nor blocks a later Done.
        retype("5");
        EXPECT_FALSE(label("amountDialogRefusal")->isVisible()) << "the reason goes with a new value";
        click("amountDialogDone");
        finish(asked);
        EXPECT_EQ(asked->answer, (AmountOrPercent{5, c.isAmount}));
    }

    test::chooseLanguage(QStringLiteral("ur"));
    // An opening value of 150 % is accepted when the dialog opens and refused only on Enter, which
    // runs the same check as the Done button.
    auto asked = open(discountOf(Money::fromRupees(1000), 150, false));
    QTest::keyClick(field(), Qt::Key_Return);
    test::settle();
    EXPECT_EQ(label("amountDialogRefusal")->text(), "فیصد 100 سے زیادہ نہیں ہو سکتا") << "the reason in the shop's language";
    QTest::keyClick(field(), Qt::Key_Escape);
    finish(asked);
    EXPECT_FALSE(asked->answer.has_value());
}

TEST_F(AmountOrPercentDialogTest, EnterIsDoneEscapeAndTheCloseButtonAnswerNothing)
{
    auto asked = open(discountOf(Money::fromRupees(1000), 0, false));
    QTest::keyClicks(field(), "12.5");
    QTest::keyClick(field(), Qt::Key_Return);
    finish(asked);
    EXPECT_EQ(asked->answer, (AmountOrPercent{12.5, false}));

    // Opened on 10, so the empty answer shows that dismissing doesn't hand back the current value.
    asked = open(discountOf(Money::fromRupees(1000), 10, false));
    QTest::keyClick(field(), Qt::Key_Escape);
    finish(asked);
    EXPECT_TRUE(asked->finished);
    EXPECT_FALSE(asked->answer.has_value());

    asked = open(discountOf(Money::fromRupees(1000), 10, false));
    // Clicked directly, since the close button is a QToolButton and click() looks only for a
    // QPushButton.
    QTest::mouseClick(dialog()->findChild<QToolButton*>("amountDialogClose"), Qt::LeftButton);
    finish(asked);
    EXPECT_FALSE(asked->answer.has_value());
    // The answer can arrive before the dialog is deleted, so pending events are run before looking
    // for it.
    test::settle();
    EXPECT_EQ(dialog(), nullptr) << "a closed dialog is gone";
}

TEST_F(AmountOrPercentDialogTest, PicturesShowTheDialogWholeAtEveryWidthAndMirroredInUrdu)
{
    // The pictures are taken in windows of their own. From here on dialog(), field() and the other
    // lookups can't be used in this test, as they go through the host.
    host.reset();
    const auto build = [] { return new QWidget; };
    // Opens the dialog directly instead of through ask(), since no answer is awaited. The window
    // it is given becomes its parent and deletes it.
    const auto prepare = [](QWidget& w) -> QWidget* {
        auto* d = new AmountOrPercentDialog(discountOf(Money::fromRupees(1000), 16, false), &w);
        d->open();
        test::settle();
        return d;
    };
    renderLooks(QStringLiteral("amount_or_percent_dialog"), build, prepare, kWindowLooks);
    test::chooseLanguage(QStringLiteral("ur"));
    const Look urdu[] = {{"ur_phone_urdu", false, true, 400, 800}, {"ur_desktop_urdu", false, true, 1366, 768}};
    renderLooks(QStringLiteral("amount_or_percent_dialog"), build, prepare, urdu);

    QWidget window;
    window.resize(400, 800);
    window.show();
    test::settle();
    auto* d = static_cast<AmountOrPercentDialog*>(prepare(window));
    // A margin of 24 on both sides of a 400 wide window leaves the panel at most 352.
    EXPECT_LE(d->panel()->width(), 400 - 2 * 24) << "inside a phone's width with its margin";
    EXPECT_EQ(d->findChild<QPushButton*>("amountDialogDone")->text(), "مکمل");
    EXPECT_EQ(d->findChild<QPushButton*>("amountDialogAmountMode")->text(), translate(QStringLiteral("Amount")));
    // Gives the check above its weight: were "Amount" untranslated, both sides there would be the
    // English word and it would still pass.
    EXPECT_NE(translate(QStringLiteral("Amount")), "Amount");

}

} // namespace
} // namespace tv
