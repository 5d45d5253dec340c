#pragma once
// How the mobile-number fields of the sign-in and the sign-up show what is typed: the ten national
// digits as 3xx-xxxxxxx behind a fixed "+92 ".
#include <QtCore/QString>

namespace tv {

class MobileFormatter {
public:
    static constexpr int kDigits = 10;
    static inline const QString kCountryPrefix = QStringLiteral("+92 ");

    // What the field shows after an edit turned oldText into newText: only the digits, a "-" after
    // the third when a fourth follows. An edit that would hold more than ten digits is refused:
    // oldText comes back.
    static QString formatEditUpdate(const QString& oldText, const QString& newText);

    // The field's text without its "-": the national digits as typed.
    static QString nationalDigits(const QString& fieldText);
    // "+92 " and the national digits: the number the store looks the owner up by.
    static QString internationalNumber(const QString& fieldText);
};

} // namespace tv
