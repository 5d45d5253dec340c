// A linked device's own credential: issued when a pairing PIN is proved, bound to one device row,
// reaching only that row's business within its level, and gone with the row.
#include "device_credential_fixture.h"

namespace tv::test {
namespace {

class DeviceCredentialTest : public DeviceCredentialFixture {};

TEST_F(DeviceCredentialTest, APinIsStoredHashedShownOnceAndPairsOneDevice)
{
    const QJsonObject issued = issue(owner, "staff", 3);
    const QString pin = issued.value("pin").toString();
    ASSERT_EQ(pin.size(), 4) << QJsonDocument(issued).toJson().toStdString();
    // The pattern matches a bare four-digit value, so a count of 0 shows the column holds
    // something other than the PIN that was just handed out.
    EXPECT_EQ(harness->sql("SELECT count(*) FROM device_link_pins WHERE pin_code ~ '^[0-9]{4}$'"), "0") << "no PIN in clear";
    // Issuing must not leave a placeholder device behind: until the PIN is proved, the owner sees
    // no session whose fingerprint starts with PIN.
    EXPECT_TRUE(rows("/rest/v1/device_sessions?device_fingerprint=like.PIN*", owner.accessToken).isEmpty());

    // mid(1) drops the leading zero, so 03001234567 is sent as +92 3001234567. The server has to
    // match this form, space included, to the number stored with the zero.
    const QJsonObject paired = pair("+92 " + mobile.mid(1), pin, "fp-counter");
    ASSERT_TRUE(paired.value("success").toBool()) << QJsonDocument(paired).toJson().toStdString();
    EXPECT_EQ(paired.value("role").toString(), "staff");
    EXPECT_FALSE(paired.value("refresh_token").toString().isEmpty());
    EXPECT_FALSE(paired.value("profile").toObject().contains("pin")) << "the owner's PIN verifier stays with the owner";
    // The answer carries the number as the owner stored it, not in the international form the
    // device sent.
    EXPECT_EQ(paired.value("profile").toObject().value("mobile_number").toString(), mobile);
    EXPECT_EQ(paired.value("session").toObject().value("is_active").toBool(), true);

    // A different fingerprint is used on purpose, so that this is a second device and not the
    // first one pairing again.
    EXPECT_FALSE(pair(mobile, pin, "fp-second").value("success").toBool()) << "the PIN is spent";
}

TEST_F(DeviceCredentialTest, TheMobileMustBeTheWholeNationalNumber)
{
    const QString pin = issue(owner, "staff", 2).value("pin").toString();
    // For 03001234567 the three tries send 4567, then 001234567, then 3001234567. Four digits fail
    // as a format, nine match no owner, and ten are the full number without its leading zero. The
    // accepted try comes last because it spends the PIN.
    EXPECT_EQ(pair(mobile.right(4), pin, "fp-a").value("message").toString(), "Invalid owner mobile number format.");
    EXPECT_FALSE(pair(mobile.right(9), pin, "fp-a").value("success").toBool());
    EXPECT_TRUE(pair(mobile.right(10), pin, "fp-a").value("success").toBool());
}

TEST_F(DeviceCredentialTest, WhatEachLevelMayDo)
{
    // Rights do not simply grow with the level: the cashier at 5 may add and edit but not delete,
    // while the manager at 4 may do all three. That is why each row spells out its own
    // expectations.
    struct Case {
        const char* name;
        QString role;
        int level;
        bool add, edit, remove;
    };
    const Case cases[] = {
        {"view only", "viewer", 1, false, false, false},
        {"view and add", "staff", 2, true, false, false},
        {"editor", "editor", 3, true, true, false},
        {"manager", "manager", 4, true, true, true},
        {"cashier", "cashier", 5, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case pairs a device of its own, so no token carries rights over from the row
        // before.
        const QString token = pairedDevice(c.role, c.level);
        const QJsonObject theirs = customer(owner.businessId);
        EXPECT_EQ(add(token, theirs) == 201, c.add);
        const QJsonObject existing = customer(owner.businessId);
        // The owner adds this second row, so that edit and delete have a target even for a level
        // whose own add was refused.
        ASSERT_EQ(add(owner.accessToken, existing), 201);
        const QString one = "/rest/v1/customers?id=eq." + existing.value("id").toString();
        // A write that row rules filter out can still answer 200 with an empty list. Asking for
        // the changed rows back lets the test count them: one row means the edit took place, none
        // means it did not.
        const auto edited = call("PATCH", one, QJsonObject{{"name", "Khalid Traders"}}, token, {{"Prefer", "return=representation"}});
        EXPECT_EQ(edited.status == 200 && edited.json().array().size() == 1, c.edit) << edited.body.toStdString();
        const auto removed = call("DELETE", one, {}, token, {{"Prefer", "return=representation"}});
        EXPECT_EQ(removed.status == 200 && removed.json().array().size() == 1, c.remove) << removed.body.toStdString();
        // This reads after the delete, so the manager expects 0 rows and the other levels 1. For
        // them the row's presence proves two things at once: they can read it, and their delete
        // left it alone.
        EXPECT_EQ(rows("/rest/v1/customers?id=eq." + existing.value("id").toString(), token).size(), c.remove ? 0 : 1) << "every level reads";
    }
}

TEST_F(DeviceCredentialTest, ADeviceReachesOnlyItsBusinessAndAdministersNothing)
{
    QString sessionId;
    const QString token = pairedDevice("manager", 4, &sessionId);
    // The second shop belongs to the same owner, which makes this the stricter check: the device
    // must be held to its one business, not merely to its owner's data.
    const QString second = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_EQ(call("POST", "/rest/v1/businesses", QJsonObject{{"id", second}, {"owner_id", owner.userId}, {"name", "Second shop"}}, owner.accessToken).status,
              201);
    ASSERT_EQ(add(owner.accessToken, customer(second)), 201);

    EXPECT_TRUE(rows("/rest/v1/customers?business_id=eq." + second, token).isEmpty()) << "the owner's other business";
    EXPECT_NE(add(token, customer(second)), 201);
    // The owner now has two businesses, so a count of 1 shows the list is narrowed for the device.
    EXPECT_EQ(rows("/rest/v1/businesses", token).size(), 1);
    EXPECT_TRUE(rows("/rest/v1/profiles", token).isEmpty());
    EXPECT_TRUE(rows("/rest/v1/device_link_pins", token).isEmpty());
    const auto renamed = call("PATCH", "/rest/v1/businesses?id=eq." + owner.businessId, QJsonObject{{"name", "Mine"}}, token);
    // The name is read from the database because the PATCH status alone would not settle it: an
    // update that matched no row may also be reported as a success.
    EXPECT_EQ(harness->sql("SELECT name FROM businesses WHERE id = '" + owner.businessId + "'"), "Ali's shop") << renamed.body.toStdString();

    struct Attempt {
        const char* name;
        QJsonObject values;
    };
    const Attempt attempts[] = {
        {"raise its level", {{"permission_level", 5}}},
        {"become owner", {{"role", "owner"}}},
        {"switch its own sync", {{"auto_sync", false}}},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.name);
        const auto r = call("PATCH", "/rest/v1/device_sessions?id=eq." + sessionId, a.values, token);
        // An update can succeed as 200 with rows or as 204 without a body, so both have to be
        // ruled out.
        EXPECT_NE(r.status, 200);
        EXPECT_NE(r.status, 204);
    }
    // One string holds all three columns the attempts aimed at, so a change to any of them shows
    // up here: role manager, level 4 and auto_sync true are what pairing left.
    EXPECT_EQ(harness->sql("SELECT role || ':' || permission_level || ':' || auto_sync FROM device_sessions WHERE id = '" + sessionId + "'"),
              "manager:4:true");
    const auto rpc = call("POST", "/rest/v1/rpc/issue_device_pairing_pin",
                          QJsonObject{{"p_business_id", owner.businessId}, {"p_device_label", "x"}, {"p_role", "manager"},
                                      {"p_permission_level", 4}, {"p_target_session_id", ""}},
                          token);
    EXPECT_NE(rpc.status, 200) << "only the owner issues PINs";
    // The heartbeat is the one call in this stretch that must succeed, and it does so although x
    // is not the fingerprint this device paired with.
    const auto beat = call("POST", "/rest/v1/rpc/device_heartbeat", QJsonObject{{"p_fingerprint", "x"}, {"p_business_id", owner.businessId}}, token);
    EXPECT_EQ(beat.status, 200) << "the heartbeat still works";
    // The logout comes last because it gives up the device's token. The owner's token is tried
    // afterwards to show that the two sessions end separately.
    const auto logout = call("POST", "/auth/v1/logout", {}, token);
    EXPECT_EQ(logout.status, 204);
    EXPECT_EQ(call("GET", "/rest/v1/customers", {}, owner.accessToken).status, 200) << "the owner stays signed in";
}

TEST_F(DeviceCredentialTest, PausingStopsWritesAndRevokingEndsTheCredentialAndItsPins)
{
    QString sessionId;
    const QString token = pairedDevice("cashier", 5, &sessionId);
    ASSERT_EQ(add(token, customer(owner.businessId)), 201);

    // The owner's update asks for no rows back, so success is 204 here and not 200.
    ASSERT_EQ(call("PATCH", "/rest/v1/device_sessions?id=eq." + sessionId, QJsonObject{{"is_active", false}}, owner.accessToken).status, 204);
    // call is used in place of add because the body matters too: the device tells a pause from
    // other refusals by the code in it.
    const auto paused = call("POST", "/rest/v1/customers", customer(owner.businessId), token);
    EXPECT_EQ(paused.status, 403) << "a paused cashier cannot write";
    EXPECT_EQ(paused.json().object().value("code").toString(), "device_paused") << "and is told it is paused, so its sales wait";
    EXPECT_EQ(call("GET", "/rest/v1/customers", {}, token).status, 403) << "nor read the shop's rows";
    EXPECT_EQ(call("GET", "/rest/v1/device_sessions?id=eq." + sessionId, {}, token).status, 200) << "it still reads its own row, to learn of the resume";
    ASSERT_EQ(call("PATCH", "/rest/v1/device_sessions?id=eq." + sessionId, QJsonObject{{"is_active", true}}, owner.accessToken).status, 204);
    // The token from before the pause works again, so pausing suspends the credential without
    // replacing it.
    EXPECT_EQ(add(token, customer(owner.businessId)), 201);

    // This PIN is tied to the existing session and issued before the delete, so that the last
    // check can show a still unused PIN going away with its device row.
    const QString reissued = issue(owner, "cashier", 5, sessionId).value("pin").toString();
    ASSERT_EQ(reissued.size(), 4);
    ASSERT_EQ(call("DELETE", "/rest/v1/device_sessions?id=eq." + sessionId, {}, owner.accessToken).status, 204);
    // A pause answers 403 and a removed row 401, which lets the counter tell waiting from being
    // signed out.
    EXPECT_EQ(call("GET", "/rest/v1/customers", {}, token).status, 401) << "the next request is refused";
    EXPECT_FALSE(pair(mobile, reissued, "fp-again").value("success").toBool()) << "its PIN died with it";
}

// A paused counter cannot renew its credential, yet stays signed in: its token works again once
// the owner resumes it.
TEST_F(DeviceCredentialTest, APausedDeviceRenewsItsSessionOnlyOnceResumed)
{
    const auto refresh = [this](const QString& token) {
        return call("POST", "/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", token}});
    };
    // ASSERT_EQ returns from the lambda only, so a failed change is recorded and the test body
    // carries on.
    const auto setActive = [this](const QString& sessionId, bool active) {
        ASSERT_EQ(call("PATCH", "/rest/v1/device_sessions?id=eq." + sessionId, QJsonObject{{"is_active", active}}, owner.accessToken).status, 204);
    };
    const QJsonObject paired = pair(mobile, issue(owner, "cashier", 5).value("pin").toString(), "fp-paused");
    ASSERT_TRUE(paired.value("success").toBool());
    const QString sessionId = paired.value("session").toObject().value("id").toString();
    const QString token = paired.value("refresh_token").toString();

    setActive(sessionId, false);
    // Two rounds with the same token show that a refusal does not spend it. Had the first try used
    // it up, the second would answer 400 instead of 403.
    for (int i = 0; i < 2; ++i) {
        const auto refused = refresh(token);
        EXPECT_EQ(refused.status, 403) << i;
        EXPECT_EQ(refused.json().object().value("code").toString(), "device_paused") << "told to wait, not signed out";
    }
    EXPECT_EQ(refresh(owner.refreshToken).status, 200) << "the owner renews as ever";

    setActive(sessionId, true);
    const auto resumed = refresh(token);
    ASSERT_EQ(resumed.status, 200) << "the same token, after the resume: " << resumed.body.toStdString();
    EXPECT_EQ(call("GET", "/rest/v1/customers", {}, resumed.json().object().value("access_token").toString()).status, 200);
    // Each renewal hands out a new refresh token, so this uses the one just received and not the
    // original.
    EXPECT_EQ(refresh(resumed.json().object().value("refresh_token").toString()).status, 200) << "and its chain goes on";

    // A spent token is a leak even while paused: its session ends, resumed or not.
    const QJsonObject other = pair(mobile, issue(owner, "cashier", 5).value("pin").toString(), "fp-leaked-paused");
    ASSERT_TRUE(other.value("success").toBool());
    // This renewal spends the first token and leaves its successor in renewed; both are tried
    // below.
    const auto renewed = refresh(other.value("refresh_token").toString());
    ASSERT_EQ(renewed.status, 200);
    const QString otherSession = other.value("session").toObject().value("id").toString();
    setActive(otherSession, false);
    // Reuse outranks the pause: a token that is still good would get 403 here, while the spent one
    // gets 400.
    EXPECT_EQ(refresh(other.value("refresh_token").toString()).status, 400);
    setActive(otherSession, true);
    // The successor was never used and the device is active again, so a 400 can only come from the
    // session having ended at the reuse.
    EXPECT_EQ(refresh(renewed.json().object().value("refresh_token").toString()).status, 400) << "its session ended";
}

TEST_F(DeviceCredentialTest, ARemovedDevicesOldTokenSignsNobodyElseOut)
{
    const auto refresh = [this](const QString& token) {
        return call("POST", "/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", token}});
    };
    const QString pin = issue(owner, "staff", 2).value("pin").toString();
    const QJsonObject paired = pair(mobile, pin, "fp-removed");
    ASSERT_TRUE(paired.value("success").toBool());
    // Renewing once first means the token tried after the removal is a later link of the chain and
    // not the one pairing gave out.
    const auto first = refresh(paired.value("refresh_token").toString());
    ASSERT_EQ(first.status, 200);
    const QString deviceToken = first.json().object().value("refresh_token").toString();

    // Removed by the owner; the counter, not knowing yet, renews its session.
    const QString removed = paired.value("session").toObject().value("id").toString();
    ASSERT_EQ(call("DELETE", "/rest/v1/device_sessions?id=eq." + removed, {}, owner.accessToken).status, 204);
    // The row's removal has already ended this session, so the late renewal must not be taken for
    // a reused token of the owner's and sign the owner out as well.
    EXPECT_EQ(refresh(deviceToken).status, 400) << "the removed counter is signed out";
    EXPECT_EQ(call("GET", "/rest/v1/customers", {}, owner.accessToken).status, 200) << "the owner's session lives on";
    EXPECT_EQ(refresh(owner.refreshToken).status, 200) << "and renews";

    // A linked device's token used twice while its session lives ends that session only.
    const QString pin2 = issue(owner, "staff", 2).value("pin").toString();
    const QJsonObject second = pair(mobile, pin2, "fp-leaked");
    ASSERT_TRUE(second.value("success").toBool());
    const QString leaked = second.value("refresh_token").toString();
    const auto renewed = refresh(leaked);
    ASSERT_EQ(renewed.status, 200);
    EXPECT_EQ(refresh(leaked).status, 400) << "a reused token is refused";
    // The successor is unspent, so its refusal shows that the reuse ended the whole session and
    // not just the old token.
    EXPECT_EQ(refresh(renewed.json().object().value("refresh_token").toString()).status, 400) << "and its session ends";
    EXPECT_EQ(call("GET", "/rest/v1/customers", {}, owner.accessToken).status, 200) << "the owner is untouched";
}

TEST_F(DeviceCredentialTest, SignOutAndAPasswordChangeEndWhatTheyShouldAndNoMore)
{
    // Asking for the user is a plain read that succeeds as long as the token's session does, so it
    // can be repeated without changing anything.
    const auto alive = [this](const QString& token) { return call("GET", "/auth/v1/user", {}, token).status == 200; };
    const QString device = pairedDevice("staff", 2);
    // With the fixture's own sign-in the owner now has three sessions: one to sign out, one for
    // the password change to end, and one that makes the change and must outlast it.
    const QString otherPc = signInByCode(owner.email).value("access_token").toString();
    const QString thirdPc = signInByCode(owner.email).value("access_token").toString();

    // Signing out on one PC ends that PC's session only.
    ASSERT_EQ(call("POST", "/auth/v1/logout", {}, otherPc).status, 204);
    EXPECT_FALSE(alive(otherPc));
    EXPECT_TRUE(alive(owner.accessToken)) << "the owner's other PC stays signed in";
    EXPECT_TRUE(alive(thirdPc));
    EXPECT_EQ(call("GET", "/rest/v1/customers", {}, device).status, 200) << "and so do the linked counters";

    // A new password ends the owner's other sessions; the counters and the changing one stay.
    ASSERT_EQ(call("PUT", "/auth/v1/user", QJsonObject{{"password", "changed-456"}}, owner.accessToken).status, 200);
    EXPECT_TRUE(alive(owner.accessToken)) << "the session that changed it";
    EXPECT_FALSE(alive(thirdPc)) << "whoever held the old password";
    EXPECT_EQ(call("GET", "/rest/v1/customers", {}, device).status, 200) << "a counter holds no password";
}

TEST_F(DeviceCredentialTest, AReissuedPinReplacesTheEarlierOne)
{
    QString sessionId;
    // Only the session id matters here. Both PINs below name it, which is what makes the second a
    // replacement and not a PIN for another device.
    pairedDevice("staff", 2, &sessionId);
    const QString first = issue(owner, "staff", 2, sessionId).value("pin").toString();
    const QString second = issue(owner, "staff", 2, sessionId).value("pin").toString();
    ASSERT_EQ(second.size(), 4);
    // Two draws of four digits can come out equal, and then the first PIN would rightly pair, so
    // the check is skipped.
    if (first != second) {
        EXPECT_FALSE(pair(mobile, first, "fp-x").value("success").toBool());
    }
    EXPECT_TRUE(pair(mobile, second, "fp-x").value("success").toBool());
}

TEST_F(DeviceCredentialTest, PinsAreUniquePerBusinessWhileValid)
{
    const QString pin = issue(owner, "staff", 2).value("pin").toString();
    // This writes to the table directly instead of through the issuing call, so the refusal has to
    // come from the table's own rules.
    const auto again = call("POST", "/rest/v1/device_link_pins",
                            QJsonObject{{"business_id", owner.businessId}, {"pin_code", pin}, {"owner_mobile", mobile}}, owner.accessToken);
    EXPECT_NE(again.status, 201) << again.body.toStdString();
}

TEST_F(DeviceCredentialTest, AnotherOwnersDeviceCannotGuessItsWayInAndTheLockSurvivesARestart)
{
    const QString pin = issue(owner, "manager", 4).value("pin").toString();
    const Owner stranger = newOwner("Khalid");
    int failures = 0;
    // The right PIN is stepped over so that all five tries count as wrong. With PIN 1002 the
    // guesses are 1000, 1001, 1003, 1004 and 1005.
    for (int guess = 1000; failures < 5 && guess <= 9999; ++guess) {
        if (QString::number(guess) == pin)
            continue;
        const QJsonObject answer = pair(mobile, QString::number(guess), "fp-stranger", stranger.accessToken);
        EXPECT_FALSE(answer.value("success").toBool());
        ++failures;
    }
    // The restart clears whatever the server process held in memory, so the lock seen next must
    // have been stored.
    ASSERT_TRUE(harness->restartServer());
    // The correct PIN is used now, so the refusal is due to the lock and not to another wrong
    // guess.
    const QJsonObject locked = pair(mobile, pin, "fp-stranger", stranger.accessToken);
    EXPECT_FALSE(locked.value("success").toBool());
    EXPECT_TRUE(locked.value("locked").toBool());
    EXPECT_TRUE(rows("/rest/v1/device_sessions?business_id=eq." + owner.businessId, stranger.accessToken).isEmpty());
}

} // namespace
} // namespace tv::test
