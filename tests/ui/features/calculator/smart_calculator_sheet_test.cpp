// The calculator sheet: its keys reach the calculator, its display shows the expression, the
// value while typing and the line before "=", and its pictures in English and Urdu.
#include "features/calculator/widgets/smart_calculator_sheet.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace test;

class SmartCalculatorSheetTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(400, 800);
        host->show();
        showSmartCalculatorSheet(host.get());
        settle();
        sheet = host->window()->findChild<SmartCalculatorSheet*>();
    }
    void TearDown() override
    {
        if (sheet)
            sheet->reject();
        settle();
        host.reset();
        ScreenTest::TearDown();
    }
    void press(const QString& keys)
    {
        for (QChar k : keys) {
            const QString label = k == u'B' ? QStringLiteral("⌫") : QString(k);
            auto* key = sheet->findChild<QPushButton*>(QStringLiteral("calcKey_") + label);
            ASSERT_NE(key, nullptr) << label.toStdString();
            key->click();
        }
        settle();
    }
    QString shown(const char* name) const
    {
        auto* l = sheet->findChild<QLabel*>(QLatin1String(name));
        // Without the marks that keep the arithmetic left to right.
        return l && l->isVisibleTo(sheet) ? QString(l->text()).remove(QChar(0x200E)) : QString();
    }

    std::unique_ptr<QWidget> host;
    QPointer<SmartCalculatorSheet> sheet;
};

TEST_F(SmartCalculatorSheetTest, TheKeysWorkOutWhatIsTyped)
{
    ASSERT_TRUE(sheet);
    EXPECT_EQ(shown("calcTitle"), "Smart Calculator");
    EXPECT_EQ(shown("calcExpression"), "0");
    EXPECT_EQ(shown("calcLive"), "");
    press("12+3*2");
    EXPECT_EQ(shown("calcExpression"), "12+3*2");
    EXPECT_EQ(shown("calcLive"), "= 18");
    press("=");
    EXPECT_EQ(shown("calcExpression"), "18");
    EXPECT_EQ(shown("calcHistory"), "12+3*2 =");
    EXPECT_EQ(shown("calcLive"), "");
    press("C5/0=");
    EXPECT_EQ(shown("calcExpression"), "5/0");
    EXPECT_EQ(shown("calcLive"), "= Error");
    press("B1=");
    EXPECT_EQ(shown("calcExpression"), "5");

    // A long expression shows its end, where the digits are typed.
    press("C");
    press(QString(60, u'9'));
    const QString longOne = shown("calcExpression");
    EXPECT_TRUE(longOne.endsWith(u"999")) << longOne.toStdString();
    EXPECT_TRUE(longOne.startsWith(u"…")) << longOne.toStdString();

    sheet->findChild<QToolButton*>("calcClose")->click();
    settle();
    EXPECT_FALSE(sheet && sheet->isVisible());
}

TEST_F(SmartCalculatorSheetTest, PicturesShowTheSheetWholeInEnglishAndUrdu)
{
    sheet->reject();
    settle();
    const auto typed = [](QWidget& window) -> QWidget* {
        showSmartCalculatorSheet(&window);
        settle();
        auto* s = window.findChild<SmartCalculatorSheet*>();
        for (const char* k : {"1", "2", "+", "3", "*", "2", "=", "+", "5"})
            s->findChild<QPushButton*>(QStringLiteral("calcKey_") + QLatin1String(k))->click();
        return s;
    };
    renderLooks("smart_calculator_sheet", [] { return new QWidget; }, typed, kWindowLooks);
    chooseLanguage(QStringLiteral("ur"));
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}};
    renderLooks("smart_calculator_sheet", [] { return new QWidget; }, typed, kUrduLooks);
    QWidget window;
    window.resize(400, 800);
    window.show();
    showSmartCalculatorSheet(&window);
    settle();
    auto* s = window.findChild<SmartCalculatorSheet*>();
    EXPECT_EQ(s->findChild<QLabel*>("calcTitle")->text(), translate(QStringLiteral("Smart Calculator")));
    s->reject();
    settle();
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
