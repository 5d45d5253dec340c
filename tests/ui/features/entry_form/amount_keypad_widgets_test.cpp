// The entry form's amount card and calculator keypad, driven by their keys and by the keyboard
// as a user drives them, over the form's own state.
#include "features/entry_form/state/entry_form_notifier.h"
#include "features/entry_form/widgets/amount_card.h"
#include "features/entry_form/widgets/amount_input_binding.h"
#include "core/widgets/amount_keypad.h"
#include "support/money_printer.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

// The card at the top and the keypad fixed at the bottom, as the form lays them out.
class AmountInputHost : public QWidget {
public:
    // The form gets a fixed moment, so nothing drawn here can change with the clock. The notifier,
    // the card and the keypad are children of the host, so Qt deletes them with it and the plain
    // pointers below need no clean-up.
    explicit AmountInputHost(EntryFormParams params = {})
        : form(new EntryFormNotifier(std::move(params), {}, QDateTime(QDate(2026, 3, 4), QTime(10, 0)), this))
    {
        setObjectName("amountInputHost");
        // A QWidget subclass does not paint a style sheet's background without this attribute. The
        // object name in the selector keeps the colour off the child widgets.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("QWidget#amountInputHost { background: #F2F3F5; }"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        auto* top = new QVBoxLayout;
        top->setContentsMargins(12, 10, 12, 0);
        card = new AmountCard(this);
        top->addWidget(card);
        column->addLayout(top);
        // The stretch takes up the spare height, which holds the keypad at the bottom.
        column->addStretch(1);
        keypad = new AmountKeypad(this);
        // As the form names its keys: the keypad is the core's and takes its texts from the form.
        keypad->setKeyTexts([](const QString& text) { return translate(text); });
        column->addWidget(keypad);
        // Comes last because it joins the three finished parts: key taps and typing change the
        // form's state, and the card shows that state.
        bindAmountInput(*card, *keypad, *form);
    }

    // Keys are given by label with spaces between them, since some labels such as "AC" and "M+"
    // have more than one character. A label the keypad lacks fails with its name and ends this
    // tap, not the calling test.
    void tap(const char* keys)
    {
        for (const QString& key : QString::fromUtf8(keys).split(u' ', Qt::SkipEmptyParts)) {
            QAbstractButton* button = keypad->key(key);
            ASSERT_TRUE(button) << key.toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    QString shownAmount() const { return card->amountField()->text(); }
    QString shownExpression() const
    {
        auto* label = card->findChild<QLabel*>("amountExpression");
        // A hidden label counts as no expression, whatever text it still holds. Visibility is
        // asked relative to the card, so the answer does not depend on the window being on screen.
        return label->isVisibleTo(card) ? label->text() : QString();
    }
    bool clearShown() const { return card->clearButton()->isVisibleTo(card); }

    EntryFormNotifier* form;
    AmountCard* card;
    AmountKeypad* keypad;
};

class AmountKeypadWidgetsTest : public test::ScreenTest {};

TEST_F(AmountKeypadWidgetsTest, KeypadKeysWorkTheSumAndSaveSettlesIt)
{
    AmountInputHost host;
    host.resize(400, 700);
    host.show();
    EXPECT_EQ(host.shownAmount(), "");
    EXPECT_EQ(host.card->amountField()->placeholderText(), "0");
    EXPECT_FALSE(host.clearShown()) << "nothing to clear";

    host.tap("1 0 0 +");
    EXPECT_EQ(host.shownAmount(), "");
    EXPECT_EQ(host.shownExpression(), "100 +");
    host.tap("5 0");
    EXPECT_EQ(host.shownAmount(), "50");
    EXPECT_TRUE(host.clearShown());
    // Before settling, the current amount is just the number in the field, 50. The 100 waiting in
    // the expression is not part of it yet.
    EXPECT_EQ(host.form->state().currentAmount(), Money::fromRupees(50)) << "still pending";

    // What SAVE stores: the worked-out sum, also shown.
    EXPECT_EQ(host.form->settleAmount(), Money::fromRupees(150));
    EXPECT_EQ(host.shownAmount(), "150");
    EXPECT_EQ(host.shownExpression(), "");

    // The 3 is deleted again before the 2 is typed, so the sum is 150 × 2 = 300 and not 150 × 3 or
    // 150 × 32.
    host.tap("× 3 ⌫ 2 =");
    EXPECT_EQ(host.shownAmount(), "300");
    // The ↵ key works out the sum just as "=" does: 300 ÷ 8 = 37.5, shown with two decimals.
    host.tap("÷ 8 ↵");
    EXPECT_EQ(host.shownAmount(), "37.50");
    // The result already has a point, so the new one is dropped and the 5 is added at the end of
    // "37.50".
    host.tap(". 5");
    EXPECT_EQ(host.shownAmount(), "37.505") << "a point is taken once";

    QTest::mouseClick(host.card->clearButton(), Qt::LeftButton);
    EXPECT_EQ(host.shownAmount(), "");
    EXPECT_FALSE(host.clearShown());
    host.tap("0");
    EXPECT_EQ(host.shownAmount(), "0");
    EXPECT_FALSE(host.clearShown()) << "a lone 0 has nothing to clear";

    // The second number starts afresh after M+ and does not continue the first. The display then
    // gives the running total, 150 + 200 = 350, and settling returns the same.
    host.tap("AC 1 5 0 M+ 2 0 0 M+");
    EXPECT_EQ(host.shownAmount(), "350");
    EXPECT_EQ(host.form->settleAmount(), Money::fromRupees(350));
}

TEST_F(AmountKeypadWidgetsTest, TheKeyboardTypesIntoTheFieldAndItsOperatorsWorkLikeKeys)
{
    AmountInputHost host;
    host.show();
    host.activateWindow();
    QLineEdit* field = host.card->amountField();
    field->setFocus();
    QTest::keyClicks(field, "12.5");
    EXPECT_EQ(host.form->state().keypad.amountText(), "12.5");
    EXPECT_TRUE(host.form->state().keypad.hasDot());
    // The letter, the second point and the comma are refused one by one, so the text is unchanged.
    QTest::keyClicks(field, "a.,");
    EXPECT_EQ(field->text(), "12.5") << "only digits and one point are typed";

    // An operator key is not typed into the field: it moves the number into the expression and
    // leaves the field empty for the next one.
    QTest::keyClick(field, '+');
    EXPECT_EQ(host.form->state().keypad.expression(), "12.5+");
    EXPECT_EQ(field->text(), "");
    QTest::keyClicks(field, "2");
    // The pending 12.5 is dropped and not added, so the expression starts again from 2. The state
    // holds the plain "*" while the card shows "×", and the sum that follows is 2 × 4 = 8.
    QTest::keyClick(field, 'x');
    EXPECT_EQ(host.form->state().keypad.expression(), "2*") << "the pending sum is replaced";
    EXPECT_EQ(host.shownExpression(), QString::fromUtf8("2 ×"));
    QTest::keyClicks(field, "4");
    QTest::keyClick(field, '=');
    EXPECT_EQ(field->text(), "8");

    // Keys on the keypad leave the focus in the field.
    host.tap("1");
    EXPECT_EQ(host.focusWidget(), field);
    // A digit after a result is added to it: 8 and then 1 gives 81, which the Backspace turns into
    // 8 again.
    EXPECT_EQ(field->text(), "81");
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(host.form->state().keypad.amountText(), "8");
    QTest::keyClick(field, '-');
    QTest::keyClicks(field, "10");
    // 8 - 10 = -2. Settling hands back the negative sum as it is; turning it down is left to the
    // save.
    EXPECT_EQ(host.form->settleAmount(), Money::fromRupees(-2)) << "SAVE then refuses an amount below zero";
}

TEST_F(AmountKeypadWidgetsTest, ItemLinesShowTheirTotalInsteadOfTheField)
{
    AmountInputHost host(EntryFormParams{.initialSubType = TransactionSubType::paymentReceived});
    host.show();
    EntryFormState s = host.form->state();
    // 2 x 1,500.50 + 99 = 3,100 rupees. Money::fromPaisas takes hundredths of a rupee, so 150050
    // stands for 1,500.50.
    s.items = {TransactionItem{.productId = "p1", .name = "Rice", .quantity = 2, .rate = Money::fromPaisas(150050)},
               TransactionItem{.name = "Bag", .quantity = 1, .rate = Money::fromRupees(99)}};
    s.keypad.setAmountText("3100");
    host.form->setState(s);
    auto* total = host.card->findChild<QLabel*>("amountItemsTotal");
    EXPECT_TRUE(total->isVisibleTo(host.card));
    EXPECT_FALSE(host.card->amountField()->isVisibleTo(host.card));
    EXPECT_EQ(total->text(), "3,100");
    EXPECT_FALSE(host.clearShown());
    EXPECT_EQ(host.form->settleAmount(), Money::fromRupees(3100));

    // Now 3,001 + 99.50 = 3,100.50. The total drops the last zero, unlike the typed field, which
    // shows "37.50" for a worked-out sum.
    s.items[1].rate = Money::fromPaisas(9950);
    host.form->setState(s);
    EXPECT_EQ(total->text(), "3,100.5");
    host.tap("AC 7");
    EXPECT_EQ(total->text(), "3,100.5") << "keys change the typed number, the card shows the lines";
    // The typed number is 7 by now, yet settling returns the lines' 310050 paisas: as long as
    // there are lines, they decide the amount.
    EXPECT_EQ(host.form->settleAmount(), Money::fromPaisas(310050));
}

TEST_F(AmountKeypadWidgetsTest, KeypadLayout)
{
    // Set before the host is built, so the keypad is laid out in a right-to-left application and
    // has to keep its own order.
    qApp->setLayoutDirection(Qt::RightToLeft);
    AmountInputHost host;
    host.resize(400, 700);
    host.show();
    test::settle();
    const auto at = [&](const char* label) { return host.keypad->key(QString::fromUtf8(label))->geometry(); };
    // The bottom row is left out of this grid because its 0 is wider than the other keys; it is
    // checked on its own below.
    const char* rows[][4] = {{"AC", "M+", "M-", "⌫"}, {"%", "÷", "×", "-"}, {"7", "8", "9", "+"}, {"4", "5", "6", "="}, {"1", "2", "3", "↵"}};
    for (const auto& row : rows) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(row[i]);
            EXPECT_EQ(at(row[i]).top(), at(row[0]).top()) << "one row";
            EXPECT_EQ(at(row[i]).height(), AmountKeypad::kKeyHeight);
            // 400 px less the gaps need not divide evenly by four, so a pixel of difference is
            // allowed.
            EXPECT_NEAR(at(row[i]).width(), at("AC").width(), 1) << "equal widths";
            if (i > 0) {
                EXPECT_GT(at(row[i]).left(), at(row[i - 1]).left()) << "left to right also in Urdu";
            }
        }
    }
    EXPECT_GT(at("0").top(), at("1").top());
    // The 0 covers three keys and the two gaps between them, with 2 px allowed for rounding.
    EXPECT_NEAR(at("0").width(), 3 * at("1").width() + 2 * AmountKeypad::kGap, 2) << "0 takes three quarters";
    EXPECT_EQ(at(".").top(), at("0").top());
    // A key that took the focus would pull it out of the amount field in the middle of typing.
    EXPECT_EQ(host.keypad->key("M+")->focusPolicy(), Qt::NoFocus);
}

TEST_F(AmountKeypadWidgetsTest, Pictures)
{
    struct Stage {
        const char* name;
        TransactionSubType subType;
        const char* keys;
        bool items;
    };
    // The pending stage stops before any equals key, so its picture has both the expression "100
    // +" and the 50 in the field.
    const Stage stages[] = {
        {"entry_amount_empty", TransactionSubType::creditEntry, "", false},
        {"entry_amount_pending", TransactionSubType::paymentReceived, "1 0 0 + 5 0", false},
        {"entry_amount_items", TransactionSubType::creditEntry, "", true},
    };
    static constexpr Look looks[] = {
        {"en_light", false, false, 400, 720}, {"en_dark", true, false, 400, 720},       {"ur_light", false, true, 400, 720},
        {"ur_dark", true, true, 400, 720},    {"en_desktop", false, false, 1280, 800},
    };
    for (const Stage& stage : stages) {
        renderLooks(
            QString::fromUtf8(stage.name), [&] { return new AmountInputHost(EntryFormParams{.initialSubType = stage.subType}); },
            [&](QWidget& w) -> QWidget* {
                // The cast relies on the builder above, which returns an AmountInputHost. An empty
                // key list taps nothing.
                auto& host = static_cast<AmountInputHost&>(w);
                host.tap(stage.keys);
                if (stage.items) {
                    EntryFormState s = host.form->state();
                    // The line's total is 2.5 x 999.90 = 2,499.75, so the picture includes
                    // decimals and a thousands mark.
                    s.items = {TransactionItem{.name = "Rice", .quantity = 2.5, .rate = Money::fromPaisas(99990)}};
                    host.form->setState(s);
                }
                return nullptr;
            },
            looks);
    }
}

// The keys read in the language and still do what their own label says.
TEST_F(AmountKeypadWidgetsTest, KeysSpeakUrduAndKeepTheirWork)
{
    // The language is changed before the host is built, so the keys and the card are created with
    // Urdu texts.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    AmountInputHost host;
    host.resize(400, 700);
    host.show();
    test::settle();
    // A key is looked up by its own label, "AC", and not by the text it shows. That is why the
    // taps below work unchanged in Urdu.
    EXPECT_EQ(host.keypad->key("AC")->text(), QStringLiteral("صاف"));
    EXPECT_EQ(host.keypad->key("⌫")->toolTip(), QStringLiteral("حذف کریں"));
    EXPECT_EQ(host.keypad->key("↵")->toolTip(), QStringLiteral("ہو گیا"));
    EXPECT_EQ(host.card->amountField()->accessibleName(), QStringLiteral("رقم"));
    host.tap("7 5");
    EXPECT_EQ(host.shownAmount(), "75");
    host.tap("AC");
    EXPECT_EQ(host.shownAmount(), "") << "the Urdu clear key still clears";
    // The language belongs to the shared provider and not to the host, so it is put back for
    // whatever runs next.
    test::run(localeProvider().setLocale(QStringLiteral("en")));
}

} // namespace
} // namespace tv
