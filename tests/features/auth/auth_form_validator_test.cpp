// The messages of the sign-in and sign-up fields.
#include "features/auth/services/auth_form_validator.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Feeds sample texts to the form's field rules and compares the message each returns. The rules
// share one signature, so a single table can hold a pointer to the rule beside its input and
// expected message, and one loop runs them all. Login and sign-up mobile numbers follow the same
// pattern but word a bad format differently.
TEST(AuthFormValidator, MessagesOfEachField)
{
    using Rule = AuthFormValidator::Message (*)(const QString&);
    struct Case {
        const char* field;
        Rule rule;
        const char* text;
        const char* message; // null: accepted
    };
    // The rows sit on the edges of each rule. A mobile number needs ten digits starting with 3,
    // with the dash optional at login. Lengths count after trimming: "  Al  " is two characters
    // and fails, "Ali" is three and passes; "Block 7" has seven and fails, "Block 7A" has eight
    // and passes. A CNIC needs 5 + 7 + 1 = 13 digits, so leaving out the last group gives 12 and
    // is refused.
    const Case cases[] = {
        {"login mobile", &AuthFormValidator::loginMobile, "", "Please enter mobile number"},
        {"login mobile", &AuthFormValidator::loginMobile, "   ", "Please enter mobile number"},
        {"login mobile", &AuthFormValidator::loginMobile, "312-3456789", nullptr},
        {"login mobile", &AuthFormValidator::loginMobile, "3123456789", nullptr},
        {"login mobile", &AuthFormValidator::loginMobile, "412-3456789", "Use format: 3xx-xxxxxxx"},
        {"login mobile", &AuthFormValidator::loginMobile, "012-3456789", "Use format: 3xx-xxxxxxx"},
        {"login mobile", &AuthFormValidator::loginMobile, "312-345678", "Use format: 3xx-xxxxxxx"},

        {"full name", &AuthFormValidator::fullName, " ", "Please enter your full name"},
        {"full name", &AuthFormValidator::fullName, "Al", "Name must be at least 3 characters long"},
        {"full name", &AuthFormValidator::fullName, "  Al  ", "Name must be at least 3 characters long"},
        {"full name", &AuthFormValidator::fullName, "Ali", nullptr},

        {"email", &AuthFormValidator::email, "", "Please enter email address for OTP"},
        {"email", &AuthFormValidator::email, " ali@shop.pk ", nullptr},
        {"email", &AuthFormValidator::email, "ali.raza-1@mail.shop.info", nullptr},
        {"email", &AuthFormValidator::email, "ali@shop.store", "Please enter a valid email address"},
        {"email", &AuthFormValidator::email, "ali@shop", "Please enter a valid email address"},
        {"email", &AuthFormValidator::email, "ali+ledger@shop.pk", "Please enter a valid email address"},

        {"sign-up mobile", &AuthFormValidator::signupMobile, "", "Please enter mobile number"},
        {"sign-up mobile", &AuthFormValidator::signupMobile, "312-3456789", nullptr},
        {"sign-up mobile", &AuthFormValidator::signupMobile, "412-3456789", "Invalid format. Use: 3xx-xxxxxxx"},
        {"sign-up mobile", &AuthFormValidator::signupMobile, "312-34567", "Invalid format. Use: 3xx-xxxxxxx"},

        {"CNIC", &AuthFormValidator::cnic, "", "Please enter your CNIC number"},
        {"CNIC", &AuthFormValidator::cnic, "35202-1234567-8", nullptr},
        {"CNIC", &AuthFormValidator::cnic, "35202-1234567", "CNIC must be exactly 13 digits (xxxxx-xxxxxxx-x)"},

        {"address", &AuthFormValidator::address, "", "Please enter your address"},
        {"address", &AuthFormValidator::address, "Block 7", "Please enter a complete detailed address"},
        {"address", &AuthFormValidator::address, "  Lahore  ", "Please enter a complete detailed address"},
        {"address", &AuthFormValidator::address, "Block 7A", nullptr},
    };
    for (const Case& c : cases) {
        const auto message = c.rule(c.text);
        // Accepted input yields no message at all, so the two outcomes are checked separately. In
        // the second branch the message is dereferenced only when the expectation fails, because
        // the streamed text is evaluated only then, and at that point a message exists.
        if (c.message)
            EXPECT_EQ(message, QString(c.message)) << c.field << " \"" << c.text << '"';
        else
            EXPECT_FALSE(message) << c.field << " \"" << c.text << "\": " << message->toStdString();
    }
}

} // namespace
} // namespace tv
