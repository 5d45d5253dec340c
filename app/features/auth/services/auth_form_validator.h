#pragma once
// The field rules of the sign-in and the sign-up forms: each answers the message to show under
// its field, or nothing when the text is acceptable.
#include <QtCore/QString>

#include <optional>

namespace tv {

class AuthFormValidator {
public:
    using Message = std::optional<QString>;

    // The sign-in's number: a Pakistani mobile number, as MobileFormatter shows it (3xx-xxxxxxx).
    static Message loginMobile(const QString& text);

    static Message fullName(const QString& text);
    static Message email(const QString& text);
    static Message signupMobile(const QString& text);
    static Message cnic(const QString& text);
    static Message address(const QString& text);

private:
    static bool isNationalNumber(const QString& text);
};

} // namespace tv
