#pragma once
// An error answered to the client as JSON {code, message, details, hint} with an HTTP status.
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <stdexcept>

namespace tvb {

struct ApiError : std::runtime_error {
    int status;
    QString code;
    QString message;
    QString details;
    QString hint;
    // Further fields of the answer, beside the four every error has.
    QJsonObject extra;

    ApiError(int httpStatus, QString c, QString msg, QString det = {}, QString h = {})
        : std::runtime_error(msg.toStdString()), status(httpStatus), code(std::move(c)), message(std::move(msg)),
          details(std::move(det)), hint(std::move(h)) {}

    QJsonObject json() const
    {
        QJsonObject out = extra;
        out.insert("code", code);
        out.insert("message", message);
        out.insert("details", details.isEmpty() ? QJsonValue() : QJsonValue(details));
        out.insert("hint", hint.isEmpty() ? QJsonValue() : QJsonValue(hint));
        return out;
    }
};

struct PgError;
// The HTTP answer to a database error: duplicate keys, access rules, bad values.
ApiError fromPgError(const PgError& e, bool signedIn);

} // namespace tvb
