/*
 * Builds the error half of a backend result, either from the body of an HTTP answer or from a
 * failure with no answer behind it. Each factory fills only the fields it has facts for, so
 * httpStatus stays 0 unless fromResponse() sets it, and text() makes one line of whatever is
 * there.
 */
#include "backend_error.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tv {

namespace {
// Null, booleans and absent keys give an empty string; objects and arrays are kept as compact
// JSON, so a structured details value isn't lost.
QString textOf(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return {};
}

// The order of the keys is their priority. Numbers and empty strings are passed over, leaving the
// next key its turn.
QString firstString(const QJsonObject& o, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isString() && !v.toString().isEmpty())
            return v.toString();
    }
    return {};
}
} // namespace

QString BackendError::text() const
{
    const QString m = message.isEmpty() ? QStringLiteral("backend error") : message;
    if (!code.isEmpty())
        return m + QStringLiteral(" (code ") + code + u')';
    if (httpStatus > 0)
        return m + QStringLiteral(" (HTTP ") + QString::number(httpStatus) + u')';
    return m;
}

BackendError BackendError::fromResponse(int httpStatus, const QByteArray& body)
{
    BackendError e;
    e.httpStatus = httpStatus;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject()) {
        // The table and storage endpoints answer {code, message, details, hint}; the auth
        // endpoints may answer {error, error_description} or {code: 400, error_code, msg}.
        const QJsonObject o = doc.object();
        e.message = firstString(o, {"message", "msg", "error_description", "error"});
        e.code = firstString(o, {"code", "error_code"});
        // {error: "invalid_grant", error_description: "expired"} gives message "expired" and code
        // "invalid_grant". Without a description, error has already served as the message.
        if (e.code.isEmpty() && o.contains(QLatin1String("error_description")))
            e.code = firstString(o, {"error"});
        // A numeric code is skipped by firstString(): {code: 400, msg: "x"} ends up here with code
        // "400".
        if (e.code.isEmpty())
            e.code = textOf(o.value(QLatin1String("code")));
        e.details = textOf(o.value(QLatin1String("details")));
        e.hint = textOf(o.value(QLatin1String("hint")));
        e.blockTicket = textOf(o.value(QLatin1String("block_ticket")));
    }
    if (e.message.isEmpty()) {
        // Also reached by JSON without a message text. Whitespace is collapsed and the excerpt cut
        // at 160 characters, so an HTML page still fits one line.
        const QString plain = QString::fromUtf8(body).simplified();
        e.message = plain.isEmpty() ? QStringLiteral("empty answer from the backend")
                                    : QStringLiteral("unexpected answer from the backend: ") + plain.left(160);
    }
    return e;
}

BackendError BackendError::network(const QString& reason)
{
    BackendError e;
    e.isNetwork = true;
    e.message = QStringLiteral("network error: ") + reason;
    return e;
}

BackendError BackendError::timeout(std::chrono::milliseconds limit)
{
    BackendError e;
    e.isNetwork = true;
    e.message = QStringLiteral("network timeout: no answer within %1 ms").arg(limit.count());
    return e;
}

BackendError BackendError::local(const QString& message)
{
    BackendError e;
    e.message = message;
    return e;
}

} // namespace tv
