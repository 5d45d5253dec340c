// The store's Roman Urdu refusals as the English sign-in pages show them.
#include "features/auth/services/screen_message.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(ScreenMessage, RomanUrduRefusalsReadInEnglishAndOthersStayAsTheyAre)
{
    struct Case {
        const char* store;
        const char* shown;
    };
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

} // namespace
} // namespace tv
