/*
 * Sends JSON requests to the backend and records a test failure when a helper's own call is not
 * answered with the expected status. Requests go through call(), which encodes the body, takes the
 * key and token from headers() and sends the result; rows(), signInByCode() and newOwner() build
 * on it. SetUp() must have set the harness before any of them run, since call() reads its base
 * URL. These checks don't stop a test, so after a failure it goes on with empty values.
 */
#pragma once
// Helpers for tests against the real backend: owners with sessions and businesses, and REST
// calls with the key and the bearer token set.
#include "support/backend_harness.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>

#include <gtest/gtest.h>

namespace tv::test {

struct Owner {
    QString email;
    QString userId;
    QString accessToken;
    QString refreshToken;
    QString businessId;
};

class ServerTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, but it returns from this function
    // alone, so a derived SetUp() still has to check the harness before using it.
    void SetUp() override
    {
        QString why;
        harness = BackendHarness::instance(&why);
        ASSERT_NE(harness, nullptr) << "backend harness: " << why.toStdString();
    }

    static QString uniqueEmail(const QString& who)
    {
        return who + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(10) + QStringLiteral("@shop.pk");
    }

    QList<QPair<QByteArray, QByteArray>> headers(const QString& token = {}, QList<QPair<QByteArray, QByteArray>> extra = {}) const
    {
        extra.append({"apikey", BackendHarness::publishableKey().toUtf8()});
        if (!token.isEmpty())
            extra.append({"Authorization", "Bearer " + token.toUtf8()});
        return extra;
    }

    // A body that is neither object nor array, such as the default null, is sent as no bytes at
    // all.
    HttpAnswer call(const QByteArray& method, const QString& path, const QJsonValue& body = {}, const QString& token = {},
                    QList<QPair<QByteArray, QByteArray>> extra = {}) const
    {
        QByteArray raw;
        if (body.isObject())
            raw = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
        else if (body.isArray())
            raw = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
        return httpCall(method, harness->baseUrl() + path, raw, headers(token, extra));
    }

    // A new account with a session and one business of its own.
    Owner newOwner(const QString& who)
    {
        Owner o;
        o.email = uniqueEmail(who);
        const QJsonObject session = signInByCode(o.email);
        o.accessToken = session.value("access_token").toString();
        o.refreshToken = session.value("refresh_token").toString();
        o.userId = session.value("user").toObject().value("id").toString();
        o.businessId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const auto b = call("POST", "/rest/v1/businesses", QJsonObject{{"id", o.businessId}, {"owner_id", o.userId}, {"name", who + "'s shop"}},
                            o.accessToken);
        EXPECT_EQ(b.status, 201) << b.body.toStdString();
        return o;
    }

    // A session from a fresh e-mail code (the account is made when the first code comes back).
    QJsonObject signInByCode(const QString& email)
    {
        const auto sent = call("POST", "/auth/v1/otp", QJsonObject{{"email", email}, {"create_user", true}});
        EXPECT_EQ(sent.status, 200) << sent.body.toStdString();
        // The code is read after the first request has returned, so it is the one just sent.
        const auto s = call("POST", "/auth/v1/verify", QJsonObject{{"type", "email"}, {"email", email}, {"token", harness->lastCodeFor(email)}});
        EXPECT_EQ(s.status, 200) << s.body.toStdString();
        return s.json().object();
    }

    // An error answer is an object, so after the failed check the caller gets an empty array.
    QJsonArray rows(const QString& pathAndQuery, const QString& token) const
    {
        const auto a = call("GET", pathAndQuery, {}, token);
        EXPECT_EQ(a.status, 200) << pathAndQuery.toStdString() << ": " << a.body.toStdString();
        return a.json().array();
    }

    BackendHarness* harness = nullptr;
};

} // namespace tv::test
