#pragma once
// How the CNIC field of the sign-up shows what is typed: the identity card's 13 digits as
// xxxxx-xxxxxxx-x.
#include <QtCore/QString>

namespace tv {

class CnicFormatter {
public:
    static constexpr int kDigits = 13;

    // What the field shows after an edit turned oldText into newText: only the digits, a "-" after
    // the fifth and the twelfth when a further digit follows. An edit that would hold more than 13
    // digits is refused: oldText comes back.
    static QString formatEditUpdate(const QString& oldText, const QString& newText);
};

} // namespace tv
