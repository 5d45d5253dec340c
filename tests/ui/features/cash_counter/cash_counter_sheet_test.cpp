// The banknote counter as a shopkeeper counts a till with it: the rows and totals, the steppers,
// typed counts and added values, the reset, the summary on the clipboard, the currency settings
// (stored on OK; the shop's own currencies at once), and its pictures in English and Urdu.
#include "core/services/preferences.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/cash_counter/services/counter_settings.h"
#include "features/cash_counter/widgets/cash_counter_sheet.h"
#include "l10n/translate.h"
#include "support/fake_clock.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace test;

class CashCounterSheetTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        for (const QString& key : {CounterSettings::kCurrencyKey, CounterSettings::kPlacementKey, CounterSettings::kRareKey, CounterSettings::kCustomKey})
            Preferences::instance().remove(key);
        host = std::make_unique<QWidget>();
        host->resize(400, 800);
        host->show();
    }
    void TearDown() override
    {
        closeAll();
        host.reset();
        ScreenTest::TearDown();
    }
    CashCounterSheetWidget* open()
    {
        showCashCounterSheet(host.get());
        settle();
        sheet = host->window()->findChild<CashCounterSheetWidget*>();
        return sheet;
    }
    static void closeAll()
    {
        for (int round = 0; round < 4; ++round)
            for (QWidget* w : QApplication::topLevelWidgets() + QApplication::allWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->reject();
        settle();
    }
    template <typename T = QWidget>
    T* child(const QString& name) const
    {
        return sheet->window()->findChild<T*>(name);
    }
    void click(const QString& name)
    {
        auto* b = child<QAbstractButton>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
        settle();
    }
    QString text(const QString& name) const
    {
        auto* l = child<QLabel>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
    // The open dialog of that name, once it is shown.
    AppDialog* dialog(const char* name) const
    {
        AppDialog* found = nullptr;
        const bool shown = waitUntil([&] {
            found = host->window()->findChild<AppDialog*>(QLatin1String(name));
            return found && found->isVisible();
        });
        return shown ? found : nullptr;
    }
    void typeInto(AppDialog* d, const char* field, const QString& text)
    {
        auto* f = d->findChild<LabeledField*>(QLatin1String(field));
        ASSERT_NE(f, nullptr) << field;
        f->setText(text);
    }
    static void press(AppDialog* d, const char* button)
    {
        auto* b = d->findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
        settle();
    }

    std::unique_ptr<QWidget> host;
    CashCounterSheetWidget* sheet = nullptr;
};

TEST_F(CashCounterSheetTest, CountsATillByItsNotesAndCoins)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(text("counterTitle"), "Cash Calculation 1");
    EXPECT_EQ(text("counterCurrencyName"), "Pakistani Rupee");
    EXPECT_EQ(text("counterGrandTotal"), "Rs 0");
    EXPECT_FALSE(child<QToolButton>("counterMinus_note:5000")->isEnabled()) << "no count below 0";

    click("counterPlus_note:5000");
    click("counterPlus_note:5000");
    EXPECT_EQ(text("counterSubtotal_note:5000"), "= Rs 10,000");
    EXPECT_TRUE(child<QToolButton>("counterMinus_note:5000")->isEnabled());

    // A typed count; a field left empty is 0; letters cannot be typed.
    click("counterCount_note:100");
    AppDialog* count = dialog("counterCountDialog");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->titleLabel()->text(), "Count for Rs 100");
    auto* field = count->findChild<LabeledField*>("counterPromptField");
    QTest::keyClicks(field->lineEdit(), "3x");
    EXPECT_EQ(field->text(), "3");
    press(count, "counterPromptOk");
    EXPECT_EQ(text("counterNotesTotal"), "Rs 10,300");
    click("counterCount_coin:10");
    count = dialog("counterCountDialog");
    ASSERT_TRUE(count);
    press(count, "counterPromptOk");
    EXPECT_EQ(child<QPushButton>("counterCount_coin:10")->text(), "0");

    // An added coin joins the list in its place; text that is no value adds nothing.
    click("counterAddCoin");
    AppDialog* add = dialog("counterAddValueDialog");
    ASSERT_TRUE(add);
    typeInto(add, "counterPromptField", "2.5");
    press(add, "counterPromptOk");
    ASSERT_TRUE(child("counterRow_coin:2.5"));
    click("counterPlus_coin:2.5");
    EXPECT_EQ(text("counterCoinsTotal"), "Rs 2.50");
    EXPECT_EQ(text("counterGrandTotal"), "Rs 10,302.50");
    for (const char* refused : {"0", "-5", "abc", "2.50"}) {
        SCOPED_TRACE(refused);
        click("counterAddCoin");
        add = dialog("counterAddValueDialog");
        ASSERT_TRUE(add);
        typeInto(add, "counterPromptField", QString::fromLatin1(refused));
        press(add, "counterPromptOk");
        EXPECT_EQ(sheet->count().listed(DenominationKind::coin).size(), 5);
    }

    // The summary goes to the clipboard whole. It is stamped to the second, so the clock stands
    // still here: a second turning between the share and this check would make the two differ.
    FakeClock clock(QDateTime(QDate(2026, 12, 20), QTime(18, 30, 59), Qt::UTC));
    click("counterShare");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), sheet->count().summary(clock.now().toLocalTime()));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(clock.now().toLocalTime().toString("yyyy-MM-dd HH:mm:ss")));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("Rs 5000 × 2 = Rs 10,000\n"));
    EXPECT_EQ(SnackBar::lastText(), "Cash breakdown summary copied to clipboard!");

    // The reset asks, then clears every count and keeps the added coin.
    click("counterReset");
    AppDialog* reset = dialog("counterResetDialog");
    ASSERT_TRUE(reset);
    press(reset, "counterConfirmOk");
    EXPECT_EQ(text("counterGrandTotal"), "Rs 0");
    EXPECT_TRUE(child("counterRow_coin:2.5"));
    EXPECT_EQ(SnackBar::lastText(), "All cash counts cleared!");

    // A title left empty keeps the old one.
    click("counterTitleBlock");
    AppDialog* rename = dialog("counterRenameDialog");
    ASSERT_TRUE(rename);
    typeInto(rename, "counterPromptField", "  Evening Shift ");
    press(rename, "counterPromptOk");
    EXPECT_EQ(text("counterTitle"), "Evening Shift");
    click("counterTitleBlock");
    rename = dialog("counterRenameDialog");
    ASSERT_TRUE(rename);
    typeInto(rename, "counterPromptField", "   ");
    press(rename, "counterPromptOk");
    EXPECT_EQ(text("counterTitle"), "Evening Shift");
}

TEST_F(CashCounterSheetTest, TheCurrencyIsStoredOnOkAndAShopsOwnCurrencyAtOnce)
{
    ASSERT_TRUE(open());
    click("counterPlus_note:100");
    click("counterSettings");
    AppDialog* settings = dialog("counterCurrencySettings");
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->findChild<QPushButton*>("counterCurrencyEdit")->isEnabled()) << "a built-in currency cannot be edited";
    press(settings, "counterCurrency_INR");
    press(settings, "counterComma_indian");
    press(settings, "counterSettingsCancel");
    EXPECT_EQ(text("counterCurrencyName"), "Pakistani Rupee") << "Cancel drops the choices";
    EXPECT_FALSE(Preferences::instance().contains(CounterSettings::kCurrencyKey));

    click("counterSettings");
    settings = dialog("counterCurrencySettings");
    ASSERT_TRUE(settings);
    press(settings, "counterCurrency_INR");
    press(settings, "counterComma_indian");
    press(settings, "counterSettingsOk");
    EXPECT_EQ(text("counterCurrencyName"), "Indian Rupee");
    EXPECT_EQ(child<QPushButton>("counterCount_note:100")->text(), "1") << "the 100 note's count stays";
    const CounterSettings stored = CounterSettings::read(Preferences::instance());
    EXPECT_EQ(stored.currency.id, "INR");
    EXPECT_EQ(stored.placement, CommaPlacement::indian);

    // A shop's own currency is stored as soon as it is made, with the currency counted now;
    // a name and a code are needed first.
    click("counterSettings");
    settings = dialog("counterCurrencySettings");
    ASSERT_TRUE(settings);
    press(settings, "counterCurrencyAdd");
    AppDialog* form = dialog("currencyForm");
    ASSERT_TRUE(form);
    typeInto(form, "currencyName", "Gold Dinar");
    press(form, "currencyFormSave");
    EXPECT_TRUE(form->isVisible()) << "no code yet";
    typeInto(form, "currencyCode", " gdd ");
    typeInto(form, "currencyBanknotes", "");
    press(form, "currencyFormSave");
    ASSERT_TRUE(waitUntil([&] { return !sheet->customCurrencies().isEmpty(); }));
    const CashCurrency made = sheet->customCurrencies().first();
    EXPECT_EQ(made.code, "GDD");
    EXPECT_EQ(made.symbol, "GDD") << "the code when no symbol is given";
    EXPECT_EQ(denominationListText(made.banknotes), "100, 50, 20, 10");
    EXPECT_EQ(denominationListText(made.coins), "5, 2, 1");
    const CounterSettings afterAdd = CounterSettings::read(Preferences::instance());
    EXPECT_EQ(afterAdd.customCurrencies.size(), 1);
    EXPECT_EQ(afterAdd.currency.id, "INR") << "stored with the currency counted now";
    EXPECT_TRUE(settings->findChild<QPushButton*>("counterCurrencyDelete")->isEnabled());
    press(settings, "counterCurrencyDelete");
    EXPECT_TRUE(CounterSettings::read(Preferences::instance()).customCurrencies.isEmpty());
    press(settings, "counterSettingsCancel");
    EXPECT_EQ(text("counterCurrencyName"), "Indian Rupee");
}

TEST_F(CashCounterSheetTest, SpeaksUrdu)
{
    chooseLanguage(QStringLiteral("ur"));
    ASSERT_TRUE(open());
    EXPECT_EQ(text("counterTitle"), translate(QStringLiteral("Cash Calculation 1")));
    EXPECT_NE(text("counterTitle"), "Cash Calculation 1");
    EXPECT_EQ(child<QToolButton>("counterShare")->toolTip(), translate(QStringLiteral("Share / Save breakdown")));
    EXPECT_NE(child<QPushButton>("counterAddCoin")->text(), "Add Coin");
    chooseLanguage(QStringLiteral("en"));
}

TEST_F(CashCounterSheetTest, PicturesShowTheSheetWholeInEnglishAndUrdu)
{
    const auto counted = [](QWidget& window) -> QWidget* {
        showCashCounterSheet(&window);
        settle();
        auto* s = window.findChild<CashCounterSheetWidget*>();
        s->findChild<QToolButton*>("counterPlus_note:5000")->click();
        s->findChild<QToolButton*>("counterPlus_note:100")->click();
        return s;
    };
    const auto settings = [counted](QWidget& window) -> QWidget* {
        QWidget* s = counted(window);
        s->findChild<QToolButton*>("counterSettings")->click();
        settle();
        return window.findChild<AppDialog*>("counterCurrencySettings");
    };
    renderLooks("cash_counter_sheet", [] { return new QWidget; }, counted, kWindowLooks);
    renderLooks("cash_counter_settings", [] { return new QWidget; }, settings, kWindowLooks);
    run(localeProvider().setLocale(QStringLiteral("ur")));
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks("cash_counter_sheet", [] { return new QWidget; }, counted, kUrduLooks);
    renderLooks("cash_counter_settings", [] { return new QWidget; }, settings, kUrduLooks);
    run(localeProvider().setLocale(QStringLiteral("en")));
}

} // namespace
} // namespace tv
