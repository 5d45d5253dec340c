#pragma once
// The links that open a party's phone in another application. The stored number is
// percent-encoded, so whatever it holds it stays the number and never adds a query or a path.
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace tv {

class ContactLinks {
public:
    // "sms:" with the number, and "?body=" with the text when there is one.
    static QUrl sms(const QString& storedPhone, const QString& body = {});
    // "tel:" with the number.
    static QUrl tel(const QString& storedPhone);
    // The percent-encoded form used by both: everything but digits, letters, "-", "." and "_".
    static QString encodedNumber(const QString& storedPhone);
};

} // namespace tv
