#pragma once
// How the mobile-number fields of the sign-in and the sign-up show what is typed: the ten national
// digits as 3xx-xxxxxxx behind a fixed "+92 ", whichever way the number was typed or pasted.
#include <QtCore/QString>

namespace tv {

class MobileFormatter {
public:
    static constexpr int kDigits = 10;
    static inline const QString kCountryPrefix = QStringLiteral("+92 ");

    // What the field shows after an edit turned oldText into newText: only the digits, without a
    // trunk "0" or country code in front, a "-" after the third when a fourth follows. An edit that
    // would hold more than ten national digits is refused: oldText comes back.
    static QString formatEditUpdate(const QString& oldText, const QString& newText);

    // The field's text without its "-": the national digits as typed.
    static QString nationalDigits(const QString& fieldText);
    // The stored form of the field's number ("+923001234567"): what the store looks the owner up
    // by and keeps.
    static QString internationalNumber(const QString& fieldText);
};

} // namespace tv
