#pragma once
// A shop on the backend harness for the benches that time the server over plain HTTP: an
// account signed in by an e-mail code, as the application signs in, and a business of its own.
// Every answer is checked, so a bench never times requests that a missing session refuses.
#include "support/backend_harness.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>

#include <optional>

namespace tv::bench {

struct HttpShop {
    QByteArray token;
    QString owner;
    QString business;
    // The publishable key and the session's bearer token, for every request of the shop.
    QList<QPair<QByteArray, QByteArray>> headers;
};

// The shop, or nothing with the reason in `why`.
inline std::optional<HttpShop> openHttpShop(test::BackendHarness& h, const QString& name, QString* why)
{
    const QString email = QStringLiteral("bench.%1@shop.pk").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QList<QPair<QByteArray, QByteArray>> key{{"apikey", test::BackendHarness::publishableKey().toUtf8()}};
    const test::HttpAnswer asked =
        test::httpCall("POST", h.baseUrl() + "/auth/v1/otp", QJsonDocument(QJsonObject{{"email", email}, {"create_user", true}}).toJson(), key);
    if (asked.status != 200) {
        *why = QStringLiteral("the sign-in code was refused (status %1)").arg(asked.status);
        return std::nullopt;
    }
    const test::HttpAnswer verified = test::httpCall(
        "POST", h.baseUrl() + "/auth/v1/verify",
        QJsonDocument(QJsonObject{{"type", "email"}, {"email", email}, {"token", h.lastCodeFor(email)}}).toJson(), key);
    const QJsonObject session = verified.json().object();
    HttpShop shop;
    shop.token = session.value("access_token").toString().toUtf8();
    shop.owner = session.value("user").toObject().value("id").toString();
    if (verified.status != 200 || shop.token.isEmpty() || shop.owner.isEmpty()) {
        *why = QStringLiteral("the sign-in code gave no session (status %1)").arg(verified.status);
        return std::nullopt;
    }
    shop.headers = key;
    shop.headers.append({"Authorization", "Bearer " + shop.token});
    shop.business = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const test::HttpAnswer added =
        test::httpCall("POST", h.baseUrl() + "/rest/v1/businesses",
                       QJsonDocument(QJsonObject{{"id", shop.business}, {"owner_id", shop.owner}, {"name", name}}).toJson(), shop.headers);
    if (added.status != 201) {
        *why = QStringLiteral("the business was refused (status %1)").arg(added.status);
        return std::nullopt;
    }
    return shop;
}

} // namespace tv::bench
