/*
 * Signs up a shop owner with a mobile number and takes devices through the server's pairing calls.
 * SetUp must have run first, because the helpers use the owner and mobile it leaves behind. A PIN
 * is issued with the owner's token, proved together with the mobile number, and answered with a
 * refresh token, which is then traded for the access token a device works with. Tests can take
 * these steps one at a time to inspect each answer, or have pairedDevice run them all.
 */
#pragma once
// An owner with a mobile number who issues pairing PINs, and the linked devices that prove them
// and act with their own credential.
#include "server_fixture.h"

#include <QtCore/QRandomGenerator>

namespace tv::test {

class DeviceCredentialFixture : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // Without a harness there is no server to call, so owner and mobile stay empty.
        if (!harness)
            return;
        owner = newOwner("Ali");
        mobile = newMobile();
        giveMobile(owner, mobile);
    }

    // bounded leaves out its upper end, so the suffix runs from 1000000 to 9999998 and the whole
    // number has 11 digits, such as 03001234567.
    static QString newMobile() { return "0300" + QString::number(QRandomGenerator::global()->bounded(1000000, 9999999)); }
    void giveMobile(const Owner& o, const QString& number)
    {
        const auto p = call("POST", "/rest/v1/profiles", QJsonObject{{"id", o.userId}, {"full_name", "Ali"}, {"mobile_number", number}, {"pin", "verifier"}},
                            o.accessToken);
        ASSERT_EQ(p.status, 201) << p.body.toStdString();
    }

    // A refused call still returns the object in its body, if there was one; pass status to tell a
    // refusal from an issued PIN.
    QJsonObject issue(const Owner& o, const QString& role, int level, const QString& target = {}, int* status = nullptr)
    {
        const auto a = call("POST", "/rest/v1/rpc/issue_device_pairing_pin",
                            QJsonObject{{"p_business_id", o.businessId}, {"p_device_label", "Counter 1"}, {"p_role", role},
                                        {"p_permission_level", level}, {"p_target_session_id", target}},
                            o.accessToken);
        if (status)
            *status = a.status;
        return a.json().object();
    }
    QJsonObject pair(const QString& number, const QString& pin, const QString& fingerprint, const QString& token = {})
    {
        return call("POST", "/rest/v1/rpc/verify_device_pairing_pin_secure",
                    QJsonObject{{"p_owner_mobile", number}, {"p_pin_code", pin}, {"p_device_fingerprint", fingerprint}}, token)
            .json()
            .object();
    }
    // The access token a paired device gets for its refresh token.
    QString accessFor(const QJsonObject& paired)
    {
        const auto t = call("POST", "/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", paired.value("refresh_token")}});
        EXPECT_EQ(t.status, 200) << t.body.toStdString();
        return t.json().object().value("access_token").toString();
    }
    // A device paired with role and level; its access token.
    QString pairedDevice(const QString& role, int level, QString* sessionId = nullptr)
    {
        const QString pin = issue(owner, role, level).value("pin").toString();
        // A random fingerprint for each call keeps two devices paired in one test from looking
        // like the same device.
        const QJsonObject paired = pair(mobile, pin, "fp-" + QUuid::createUuid().toString(QUuid::Id128));
        EXPECT_TRUE(paired.value("success").toBool()) << QJsonDocument(paired).toJson().toStdString();
        if (sessionId)
            *sessionId = paired.value("session").toObject().value("id").toString();
        return accessFor(paired);
    }
    QJsonObject customer(const QString& businessId) const
    {
        return {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", businessId}, {"name", "Khalid"}, {"phone_number", "03001112223"}};
    }
    int add(const QString& token, const QJsonObject& row) const { return call("POST", "/rest/v1/customers", row, token).status; }

    Owner owner;
    QString mobile;
};

} // namespace tv::test
