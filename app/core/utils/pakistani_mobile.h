#pragma once
// Pakistani mobile numbers as people type and paste them, and the one form this system keeps them
// in. Every phone field and every stored number goes through here.
#include <QtCore/QString>

#include <optional>

namespace tv {

class PakistaniMobile {
public:
    static constexpr int kNationalDigits = 10;
    static inline const QString kCountryCode = QStringLiteral("+92");
    // Said when a text is not a mobile number of this country.
    static inline const QString kRefusal = QStringLiteral("Enter a Pakistani mobile number, like 0300-1234567 or +92 300 1234567.");

    // The ten national digits (3XXXXXXXXX) of a number written as 03XXXXXXXXX, 3XXXXXXXXX,
    // 923XXXXXXXXX or +923XXXXXXXXX, with any spaces and dashes between; nothing for any other text.
    static std::optional<QString> nationalDigits(const QString& text);
    // The stored form of a number written in any of those ways ("+923001234567"), or nothing.
    static std::optional<QString> normalise(const QString& text);
    // The stored form of ten national digits.
    static QString storedForm(const QString& national);

    // What a field behind a fixed "+92 " shows after an edit turned before into after: its digits
    // with a trunk "0" or a country code "92"/"0092" in front dropped, and a "-" after the third
    // national digit ("300-1234567"). An edit that would leave more than ten national digits is
    // refused: before comes back.
    static QString formatEdit(const QString& before, const QString& after);
};

} // namespace tv
