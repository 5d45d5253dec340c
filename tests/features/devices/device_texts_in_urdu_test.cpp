// The composed texts of the device sheets with Urdu or Roman Urdu chosen: whole sentences with
// their values in place, dates named in the chosen language, the share texts left in English.
#include "features/devices/models/device_session_row.h"
#include "features/devices/models/device_sheet_texts.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_notifier.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The sheet texts take no language argument: they follow the language chosen last. A test
// therefore has to call choose before it composes a text.
class DeviceTextsInUrdu : public test::AppTest {
protected:
    void choose(const QString& code)
    {
        // The change is run first, so the state handed to the toolkit on the next line is that of
        // the new language.
        test::run(localeProvider().setLocale(code));
        AppLocalizationsDelegate::applyToToolkit(localeProvider().state());
    }
    void TearDown() override
    {
        // English is put back before the base class tears down, so Urdu is not left behind for
        // whatever runs next in this process.
        choose(QStringLiteral("en"));
        AppTest::TearDown();
    }
};

TEST_F(DeviceTextsInUrdu, EachComposedTextInBothForms)
{
    struct Case {
        const char* name;
        // A function, not a finished text: it is called again after each change of language. A
        // stored string would keep the language in force when the table was built.
        std::function<QString()> text;
        QString urdu;
        QString roman;
    };
    // The count picks a whole sentence, as the verb changes with the noun: "device jura hua hai"
    // for 1, "devices jure hue hain" for 4. A device's own name is data and stays in its script in
    // the Roman form too.
    const Case cases[] = {
        {"one device", [] { return DeviceSheetTexts::countLine(1); }, u"تمام جگہوں پر 1 آلہ جڑا ہوا ہے"_qs, "Tamam jaghon par 1 device jura hua hai"},
        {"devices", [] { return DeviceSheetTexts::countLine(4); }, u"تمام جگہوں پر 4 آلات جڑے ہوئے ہیں"_qs, "Tamam jaghon par 4 devices jure hue hain"},
        {"this device", [] { return DeviceSheetTexts::thisDeviceTitle(u"کاؤنٹر"_qs, false); }, u"کاؤنٹر (یہ آلہ • تابع آلہ)"_qs,
         u"کاؤنٹر (Yeh Device • Follower)"_qs},
        {"a cashier's role", [] { return DeviceSheetTexts::thisDeviceRoleLine("cashier", true, 2); },
         u"کردار: کیشیئر • کیشیئر (صرف بل اسکرین)"_qs, "Kirdar: Cashier • Cashier (Sirf Bill Screen)"},
        {"step 2", [] { return DeviceSheetTexts::followerStep2("03001234567", "4821"); },
         u"2۔ یہ QR اسکین کریں یا مالک کا موبائل (03001234567) + PIN (4821) درج کریں۔"_qs,
         "2. Yeh QR scan karein ya maalik ka mobile (03001234567) + PIN (4821) likhein."},
        {"QR PIN", [] { return DeviceSheetTexts::qrPinLabel("4821", "manager"); }, u"ایک بار کا PIN: 4821  •  منیجر"_qs,
         "EK BAAR KA PIN: 4821  •  Manager"},
        {"auto sync", [] { return DeviceSheetTexts::autoSyncLabel(true); }, u"خودکار سنک: چالو"_qs, "Auto Sync: ON (Chalu)"},
        {"disconnected", [] { return DeviceSheetTexts::disconnected(u"کاؤنٹر"_qs); }, u"کاؤنٹر کامیابی سے منقطع ہو گیا!"_qs,
         u"کاؤنٹر kamyabi se disconnect ho gaya!"_qs},
        {"connected as", [] { return DeviceSheetTexts::connectedAs("cashier"); }, u"کیشیئر کے طور پر جڑ گیا!"_qs, "Cashier ke taur par jur gaya!"},
        {"minutes ago", [] { return formatLastActive(QDateTime(QDate(2026, 1, 5), QTime(15, 0)), QDateTime(QDate(2026, 1, 5), QTime(15, 5))); },
         u"5 منٹ پہلے فعال"_qs, "5 minute pehle active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both languages are chosen anew for each row, so no row depends on the one before it.
        choose(QStringLiteral("ur"));
        EXPECT_EQ(c.text(), c.urdu);
        choose(QStringLiteral("ur_roman"));
        EXPECT_EQ(c.text(), c.roman);
    }
}

TEST_F(DeviceTextsInUrdu, AnOlderLastActiveNamesTheDayAndMonthInUrdu)
{
    choose(QStringLiteral("ur"));
    const QDateTime at(QDate(2026, 1, 5), QTime(14, 7));
    const QLocale urdu(QLocale::Urdu, QLocale::Pakistan);
    // The names come from QLocale, so the test holds whatever short forms the installed Qt has. 5
    // January 2026 is a Monday, day 1 in QLocale's count.
    const QString expected = u"آخری بار فعال "_qs + urdu.dayName(1, QLocale::ShortFormat) + u"، 5 "_qs
                             + urdu.monthName(1, QLocale::ShortFormat) + u" 26 • 2:07 PM"_qs;
    // 3600 s is the first age shown as a date and not as minutes.
    const QString shown = formatLastActive(at, at.addSecs(3600));
    EXPECT_EQ(shown, expected);
    // If QLocale itself fell back to English names, the expected text would hold them too and
    // still match; these two checks catch that.
    EXPECT_FALSE(shown.contains("Mon")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Jan")) << shown.toStdString();
}

TEST_F(DeviceTextsInUrdu, TheShareTextsGoOutInEnglish)
{
    // They are read on another phone, whatever this PC's language.
    choose(QStringLiteral("ur"));
    EXPECT_TRUE(DeviceSheetTexts::pairingShareText("03001234567", "4821", 5).startsWith("*Talvoro Multi-Device Pairing*\nOwner Mobile: 03001234567"));
    // The role is written in capitals, so "cashier" ends the text as "CASHIER".
    EXPECT_TRUE(DeviceSheetTexts::qrShareText("03001234567", "4821", "cashier").endsWith("\nRole: CASHIER"));
}

} // namespace
} // namespace tv
