/*
 * Holds the form rules as stateless functions that share one pattern. A blank text gets a prompt
 * to fill the field, a text of the wrong form gets a message about the form, and nullopt means
 * accepted. The blank test has to come first, or an empty field would be told its format is wrong.
 */
#include "auth_form_validator.h"

#include "cnic_formatter.h"
#include "core/utils/pakistani_mobile.h"
#include "l10n/translate.h"
#include "recovery_email.h"

namespace tv {

namespace {
constexpr int kNameMinimum = 3;
constexpr int kAddressMinimum = 8;

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Works on a copy, since remove() changes the string it is called on.
QString withoutDashes(const QString& text)
{
    return QString(text).remove(QLatin1Char('-'));
}
} // namespace

// Leaves the decision to PakistaniMobile, the same helper that MobileFormatter formats and
// converts with.
bool AuthFormValidator::isNationalNumber(const QString& text)
{
    return PakistaniMobile::nationalDigits(text).has_value();
}

AuthFormValidator::Message AuthFormValidator::loginMobile(const QString& text)
{
    if (isBlank(text))
        return translate(QStringLiteral("Please enter mobile number"));
    if (!isNationalNumber(text))
        return translate(QStringLiteral("Use format: 3xx-xxxxxxx"));
    return std::nullopt;
}

AuthFormValidator::Message AuthFormValidator::fullName(const QString& text)
{
    if (isBlank(text))
        return translate(QStringLiteral("Please enter your full name"));
    // Measured without outer blanks, so " Al " counts as 2 characters and is refused.
    if (text.trimmed().size() < kNameMinimum)
        return translate(QStringLiteral("Name must be at least 3 characters long"));
    return std::nullopt;
}

AuthFormValidator::Message AuthFormValidator::email(const QString& text)
{
    if (isBlank(text))
        return translate(QStringLiteral("Please enter email address for OTP"));
    // The same plain-address rule as the PIN recovery, so an address accepted here can get its codes.
    if (!isValidRecoveryEmail(text))
        return translate(QStringLiteral("Please enter a valid email address"));
    return std::nullopt;
}

AuthFormValidator::Message AuthFormValidator::signupMobile(const QString& text)
{
    if (isBlank(text))
        return translate(QStringLiteral("Please enter mobile number"));
    if (!isNationalNumber(text))
        return translate(QStringLiteral("Invalid format. Use: 3xx-xxxxxxx"));
    return std::nullopt;
}

AuthFormValidator::Message AuthFormValidator::cnic(const QString& text)
{
    if (isBlank(text))
        return translate(QStringLiteral("Please enter your CNIC number"));
    // Only counts characters: "12345-1234567-1" has 15, and 13 remain without the dashes. Keeping
    // other characters out is the work of CnicFormatter on the field.
    if (withoutDashes(text).size() != CnicFormatter::kDigits)
        return translate(QStringLiteral("CNIC must be exactly 13 digits (xxxxx-xxxxxxx-x)"));
    return std::nullopt;
}

AuthFormValidator::Message AuthFormValidator::address(const QString& text)
{
    if (isBlank(text))
        return translate(QStringLiteral("Please enter your address"));
    // Outer blanks do not help to reach the minimum; 7 characters are refused and 8 pass.
    if (text.trimmed().size() < kAddressMinimum)
        return translate(QStringLiteral("Please enter a complete detailed address"));
    return std::nullopt;
}

} // namespace tv
