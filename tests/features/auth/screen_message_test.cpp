// The store's Roman Urdu refusals as the English sign-in pages show them.
#include "features/auth/services/attempt_count.h"
#include "features/auth/services/auth_form_validator.h"
#include "features/auth/services/screen_message.h"
#include "l10n/locale_notifier.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Runs without the app fixture and without choosing a language, and expects English.
TEST(ScreenMessage, RomanUrduRefusalsReadInEnglishAndOthersStayAsTheyAre)
{
    struct Case {
        const char* store;
        const char* shown;
    };
    // Known refusals are replaced, and the phone number inside one is carried over into the new
    // sentence. A message that is already English, or an empty one, comes back unchanged.
    const Case cases[] = {
        {"Server Connection Error: Network rabta nahi ho saka. Internet check karke dobara try karein.",
         "Server connection error: the network could not be reached. Check the internet and try again."},
        {"Login Error: Login nahi ho saka. Dobara koshish karein.", "Login error: could not sign in. Please try again."},
        {"Yeh mobile number (+923001234567) register nahi hai. Pehle Sign Up / Register Now par click karein.",
         "This mobile number (+923001234567) is not registered. Please sign up first with Register Now."},
        {"Koi fingerprint register nahi hai. Phone Settings > Security mein add karein.",
         "No fingerprint is enrolled. Add one in the system's security settings."},
        {"Invalid OTP code. Please try again.", "Invalid OTP code. Please try again."},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inScreenLanguage(QString::fromUtf8(c.store)).toStdString(), c.shown) << c.store;
}

// Built on the app fixture because the language is changed through the app's locale provider.
class ScreenMessageInUrdu : public test::AppTest {};

// With Urdu chosen the same refusals, the form checks and the attempt counts read in Urdu; a
// message the page does not know still comes back as it is.
TEST_F(ScreenMessageInUrdu, RefusalsChecksAndCountsReadInUrdu)
{
    // Has to come before the table: the rows call the translating functions while the array is
    // being built, so a later switch would leave them with texts from the earlier language.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    struct Case {
        const char* name;
        QString shown;
        QString urdu;
    };
    // The connection error here is shorter than the one in the English test and still yields the
    // full sentence with its advice, so the whole stored text need not be present. "Al" has two
    // letters and falls short of the minimum of three. A count of 1 takes the singular word and 2
    // the plural.
    const Case cases[] = {
        {"not registered", inScreenLanguage("Yeh mobile number (+923001234567) register nahi hai. Pehle Sign Up / Register Now par click karein."),
         u"یہ موبائل نمبر (+923001234567) رجسٹر نہیں ہے۔ براہ کرم پہلے \"ابھی رجسٹر کریں\" سے سائن اپ کریں۔"_qs},
        {"no connection", inScreenLanguage("Server Connection Error: Network rabta nahi ho saka."),
         u"سرور سے رابطہ نہیں ہو سکا: نیٹ ورک تک رسائی نہیں ہوئی۔ انٹرنیٹ چیک کر کے دوبارہ کوشش کریں۔"_qs},
        {"no fingerprint", inScreenLanguage("Fingerprint kaam nahi kiya. PIN use karein."), u"فنگر پرنٹ کام نہیں کیا۔ براہ کرم اپنا PIN استعمال کریں۔"_qs},
        {"unknown", inScreenLanguage("Zebra 42"), "Zebra 42"},
        {"short name", AuthFormValidator::fullName("Al").value_or(QString()), u"نام کم از کم 3 حروف کا ہونا چاہیے"_qs},
        {"one attempt", attemptCount(1), u"1 کوشش"_qs},
        {"attempts", attemptCount(2), u"2 کوششیں"_qs},
    };
    // Both sides are already QString, so the Urdu text is compared as such, and the row's name
    // tells a failure apart.
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, c.urdu) << c.name;
}

} // namespace
} // namespace tv
