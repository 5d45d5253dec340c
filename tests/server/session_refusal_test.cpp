// A session that no longer stands is refused whatever the request: one whose statements carry
// the session's check in their round trip, one that fails before reaching the database, and one
// that never needs it. A refused write leaves nothing behind, and a paused device keeps only
// what it may still do.
#include "device_credential_fixture.h"

namespace tv::test {

namespace {

// A request as sent: the body goes as written, so a broken body can be sent too.
struct Sent {
    const char* what;
    QByteArray method;
    QString path;
    QByteArray body;
};

// Requests of every kind a refused session could send: a read, writes (the row the POST would
// add is named by id, so the test can look for it), a body the handler rejects before any SQL,
// an unknown table, an empty insert that needs no statement, a procedure, a file, its account.
QList<Sent> requestsOf(const QString& businessId, const QString& insertedId)
{
    const QByteArray row = QJsonDocument(QJsonObject{{"id", insertedId}, {"business_id", businessId}, {"name", "Refused"}, {"phone_number", "0300"}})
                               .toJson(QJsonDocument::Compact);
    return {
        {"a read", "GET", "/rest/v1/customers?business_id=eq." + businessId, {}},
        {"an insert", "POST", "/rest/v1/customers", row},
        {"an update", "PATCH", "/rest/v1/customers?business_id=eq." + businessId, R"({"name":"Changed"})"},
        {"a delete", "DELETE", "/rest/v1/customers?business_id=eq." + businessId, {}},
        {"a broken body", "POST", "/rest/v1/customers", "{not json"},
        {"an unknown table", "GET", "/rest/v1/no_such_table", {}},
        {"an empty insert", "POST", "/rest/v1/customers", "[]"},
        {"a procedure", "POST", "/rest/v1/rpc/sync_update_rows", "{}"},
        {"a stored file", "GET", "/storage/v1/object/attachments/business_logos/" + businessId + "/logo.png", {}},
        {"its account", "GET", "/auth/v1/user", {}},
    };
}

} // namespace

class SessionRefusalTest : public DeviceCredentialFixture {
protected:
    HttpAnswer send(const Sent& s, const QString& token) const
    {
        QList<QPair<QByteArray, QByteArray>> extra;
        if (!s.body.isEmpty())
            extra.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        return httpCall(s.method, harness->baseUrl() + s.path, s.body, headers(token, extra));
    }

    // Every request of the list answered with the refusal, and no row of the shop changed.
    void expectRefused(const QString& token, int status, const QString& code, const QString& message, const QString& businessId)
    {
        const QString inserted = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString before = harness->sql("SELECT count(*) || ':' || coalesce(string_agg(name, ',' ORDER BY id), '') FROM customers WHERE business_id = '" +
                                            businessId + "'");
        for (const Sent& s : requestsOf(businessId, inserted)) {
            const auto a = send(s, token);
            EXPECT_EQ(a.status, status) << s.what << ": " << a.body.toStdString();
            EXPECT_EQ(a.json().object().value("code").toString().toStdString(), code.toStdString()) << s.what;
            EXPECT_EQ(a.json().object().value("message").toString().toStdString(), message.toStdString()) << s.what;
        }
        EXPECT_EQ(harness->sql("SELECT count(*) || ':' || coalesce(string_agg(name, ',' ORDER BY id), '') FROM customers WHERE business_id = '" +
                               businessId + "'"),
                  before)
            << "a refused session's writes changed nothing";
        EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE id = '" + inserted + "'"), "0");
    }

    // The account's session an access token names (a device's token names its own).
    static QString sessionIdOf(const QString& token)
    {
        const QByteArray claims = QByteArray::fromBase64(token.toUtf8().split('.').value(1), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        return QJsonDocument::fromJson(claims).object().value("session_id").toString();
    }

    void addCustomer(const QString& token)
    {
        ASSERT_EQ(add(token, customer(owner.businessId)), 201);
    }
};

TEST_F(SessionRefusalTest, AnEndedSessionIsRefusedWhateverItAsks)
{
    addCustomer(owner.accessToken);
    harness->sql("UPDATE auth.sessions SET revoked_at = now() WHERE user_id = '" + owner.userId + "'");
    expectRefused(owner.accessToken, 401, "session_not_found", "Session from session_id claim in JWT does not exist", owner.businessId);
}

TEST_F(SessionRefusalTest, ABlockedAccountIsRefusedWhateverItAsksAndComesBackWhenLifted)
{
    addCustomer(owner.accessToken);
    harness->sql("UPDATE public.profiles SET is_blocked = true WHERE id = '" + owner.userId + "'");
    expectRefused(owner.accessToken, 403, "user_banned", "Account is blocked", owner.businessId);
    harness->sql("UPDATE public.profiles SET is_blocked = false WHERE id = '" + owner.userId + "'");
    EXPECT_EQ(add(owner.accessToken, customer(owner.businessId)), 201) << "the same session works again";
}

TEST_F(SessionRefusalTest, APausedDeviceKeepsOnlyItsOwnRowItsHeartbeatAndSigningOut)
{
    QString sessionId;
    const QString token = pairedDevice("cashier", 5, &sessionId);
    addCustomer(token);
    harness->sql("UPDATE public.device_sessions SET is_active = false WHERE id = '" + sessionId + "'");
    QList<Sent> refused = requestsOf(owner.businessId, QUuid::createUuid().toString(QUuid::WithoutBraces));
    refused.removeLast(); // its account is under /auth/v1/, which a paused device may still reach
    for (const Sent& s : refused) {
        const auto a = send(s, token);
        EXPECT_EQ(a.status, 403) << s.what << ": " << a.body.toStdString();
        EXPECT_EQ(a.json().object().value("code").toString(), "device_paused") << s.what;
        EXPECT_EQ(a.json().object().value("message").toString(), "This counter is paused by the owner") << s.what;
    }
    EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE business_id = '" + owner.businessId + "' AND name = 'Changed'"), "0");

    const struct {
        const char* what;
        Sent request;
        int status;
    } kept[] = {
        {"its own row", {"", "GET", "/rest/v1/device_sessions?id=eq." + sessionId, {}}, 200},
        {"its heartbeat", {"", "POST", "/rest/v1/rpc/device_heartbeat", R"({"p_fingerprint":"fp","p_business_id":")" + owner.businessId.toUtf8() + "\"}"}, 200},
        {"its account", {"", "GET", "/auth/v1/user", {}}, 200},
    };
    for (const auto& k : kept)
        EXPECT_EQ(send(k.request, token).status, k.status) << k.what << ": " << send(k.request, token).body.toStdString();

    // An ended session is told so before it is told it is paused.
    harness->sql("UPDATE auth.sessions SET revoked_at = now() WHERE id = '" + sessionIdOf(token) + "'");
    const auto ended = send(refused.first(), token);
    EXPECT_EQ(ended.status, 401) << ended.body.toStdString();
    EXPECT_EQ(ended.json().object().value("code").toString(), "session_not_found");
}

} // namespace tv::test
