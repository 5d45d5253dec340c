// The push dispatcher against the loopback fake push service: what each kind of target costs,
// what the answers make of the result and the history, and that the key stays out of the logs.
#include "features/admin/services/fcm_admin_service.h"
#include "features/admin/services/push_history_store.h"
#include "features/admin/services/service_account_token.h"

#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "support/fake_push_service.h"
#include "support/test_app.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::FakePushService;

const QString kUserA = QStringLiteral("0b6f7c1e-2d3a-4b5c-8d9e-0f1a2b3c4d5e");

QMutex pushLogMutex;
QStringList pushLogLines;
void pushCaptureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&pushLogMutex);
    pushLogLines.append(message);
}

class PushDispatcherTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(fake.start());
        test::fakeSecureStorage().values.insert(FcmAdminService::credentialKey(), QString::fromUtf8(fake.serviceAccountDocument()));
    }

    FcmAdminService::Setup setup(int maxInFlight = 8) const
    {
        FcmAdminService::Setup s;
        s.settings = fake.settings();
        // Long enough for a loopback answer on a busy machine; an unanswered message waits it out.
        s.requestTimeout = std::chrono::seconds(4);
        s.maxInFlight = maxInFlight;
        return s;
    }

    QList<NotificationRecord> history() { return PushHistoryStore::read(context().preferences()); }

    FakePushService fake;
};

TEST_F(PushDispatcherTest, SelectiveSendsCountEveryTargetAndRecordWhatWasSent)
{
    using B = FakePushService::Behaviour;
    const B refused{FakePushService::Answer::refuse, 500};
    const B silent{FakePushService::Answer::silent, 0};
    struct Case {
        const char* name;
        QStringList tokens, userIds, phones;
        QHash<QString, B> byTarget;
        QStringList expectedTargets; // in send order
        bool success;
        int sent, failed, total;
        QString status, targetType;
    };
    const QString userTopic = QStringLiteral("user_0b6f7c1e_2d3a_4b5c_8d9e_0f1a2b3c4d5e");
    const QList<Case> cases{
        {"every kind accepted", {"tok-1"}, {kUserA}, {"03001234567"}, {},
         {"tok-1", userTopic, "phone_03001234567", "phone_3001234567"}, true, 4, 0, 3, "Sent", "Selective (1 devices, 2 users)"},
        {"a refused token", {"tok-1", "tok-2"}, {}, {}, {{"tok-2", refused}},
         {"tok-1", "tok-2"}, true, 1, 1, 2, "Partly sent 1 of 2", "Selective (2 devices, 0 users)"},
        {"a refused topic counts as failed", {}, {kUserA}, {"3001234567"}, {{userTopic, refused}},
         {userTopic, "phone_3001234567"}, true, 1, 1, 2, "Partly sent 1 of 2", "Selective (0 devices, 2 users)"},
        {"an unanswered topic counts as failed", {"tok-1"}, {}, {"923001234567"}, {{"phone_3001234567", silent}},
         {"tok-1", "phone_923001234567", "phone_3001234567"}, true, 2, 1, 2, "Partly sent 2 of 3", "Selective (1 devices, 1 users)"},
        {"nothing accepted", {"tok-1"}, {kUserA}, {}, {{"tok-1", refused}, {userTopic, refused}},
         {"tok-1", userTopic}, false, 0, 2, 2, "Failed", "Selective (1 devices, 1 users)"},
        {"no one to send to", {}, {}, {}, {}, {}, false, 0, 0, 0, "Failed", "Selective (0 devices, 0 users)"},
        {"a phone without digits", {}, {}, {"--"}, {}, {}, false, 0, 0, 1, "Failed", "Selective (0 devices, 1 users)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.messages.clear();
        fake.byTarget = c.byTarget;
        const int before = int(history().size());
        const PushSendResult r = test::run(FcmAdminService::sendToSelectiveUsers("Body", c.phones, c.tokens, c.userIds, "Title", setup()));
        EXPECT_EQ(r.success, c.success);
        EXPECT_EQ(r.sentCount, c.sent);
        EXPECT_EQ(r.failedCount, c.failed);
        EXPECT_EQ(r.totalCount, c.total);
        EXPECT_EQ(r.messageIds.size(), c.sent);
        EXPECT_EQ(r.error.isEmpty(), c.success) << r.error.toStdString();
        QStringList targets;
        for (const auto& m : fake.messages) {
            targets.append(m.token.isEmpty() ? m.topic : m.token);
            const QJsonObject data = m.json.value("message").toObject().value("data").toObject();
            EXPECT_EQ(data.value("type").toString(), "selective");
            EXPECT_EQ(data.value("click_action").toString(), "OPEN_TALVORO");
        }
        targets.sort();
        QStringList expected = c.expectedTargets;
        expected.sort();
        EXPECT_EQ(targets, expected);

        const auto h = history();
        ASSERT_EQ(h.size(), before + 1);
        EXPECT_EQ(h.first().status, c.status);
        EXPECT_EQ(h.first().recipientCount, c.sent);
        EXPECT_EQ(h.first().targetType, c.targetType);
        EXPECT_EQ(h.first().title, "Title");
        EXPECT_EQ(h.first().fcmMessageId.has_value(), c.sent > 0);
        if (c.sent > 0)
            EXPECT_EQ(*h.first().fcmMessageId, r.messageIds.first());
    }
    EXPECT_EQ(fake.badAssertions, 0);
}

TEST_F(PushDispatcherTest, AllUsersAnswersTheServiceStatusAndRecordsIt)
{
    struct Case {
        const char* name;
        FakePushService::Behaviour behaviour;
        bool success;
        int status;
        QString recorded;
    };
    const QList<Case> cases{
        {"accepted", {FakePushService::Answer::accept, 0}, true, 200, "Sent"},
        {"refused", {FakePushService::Answer::refuse, 500}, false, 500, "Failed"},
        {"unanswered", {FakePushService::Answer::silent, 0}, false, 0, "Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.messages.clear();
        fake.behaviour = c.behaviour;
        const PushSendResult r = test::run(FcmAdminService::sendToAllUsers("Body", "Title", setup()));
        EXPECT_EQ(r.success, c.success);
        EXPECT_EQ(r.statusCode, c.status);
        EXPECT_EQ(r.messageId.isEmpty(), !c.success);
        EXPECT_EQ(r.error.isEmpty(), c.success);
        ASSERT_EQ(fake.messages.size(), 1);
        const QJsonObject message = fake.messages.first().json.value("message").toObject();
        EXPECT_EQ(message.value("topic").toString(), "all_users");
        EXPECT_EQ(message.value("data").toObject().value("type").toString(), "broadcast");
        EXPECT_EQ(message.value("notification").toObject().value("title").toString(), "Title");
        EXPECT_EQ(message.value("android").toObject().value("priority").toString(), "HIGH");
        const auto h = history();
        ASSERT_FALSE(h.isEmpty());
        EXPECT_EQ(h.first().status, c.recorded);
        EXPECT_EQ(h.first().targetType, "All Users");
        EXPECT_EQ(h.first().fcmMessageId.value_or(QString()), r.messageId);
    }
}

TEST_F(PushDispatcherTest, EverySendOperationGetsItsOwnTokenAndSendsWithIt)
{
    test::run(FcmAdminService::sendToAllUsers("B", "T", setup()));
    test::run(FcmAdminService::sendToSelectiveUsers("B", {}, {"a", "b", "c"}, {}, "T", setup()));
    EXPECT_EQ(fake.tokenRequests, 2);
    EXPECT_EQ(fake.badAssertions, 0);
    for (const auto& m : fake.messages)
        EXPECT_EQ(m.authorization, "Bearer " + fake.accessToken);
}

TEST_F(PushDispatcherTest, NoUsableCredentialSendsNothingAndRecordsNothing)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const QList<Case> cases{
        {"none stored, no file", [] { test::fakeSecureStorage().values.remove(FcmAdminService::credentialKey()); }},
        {"not a service account", [] { test::fakeSecureStorage().values.insert(FcmAdminService::credentialKey(), R"({"type":"user"})"); }},
        {"a damaged key",
         [this] {
             QJsonObject doc = QJsonDocument::fromJson(fake.serviceAccountDocument()).object();
             doc.insert("private_key", doc.value("private_key").toString().left(400));
             test::fakeSecureStorage().values.insert(FcmAdminService::credentialKey(), QString::fromUtf8(QJsonDocument(doc).toJson()));
         }},
        {"token refused", [this] { fake.refuseTokens = true; }},
        {"secure store fails", [] { test::fakeSecureStorage().failAll = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::fakeSecureStorage().failAll = false;
        test::fakeSecureStorage().values.insert(FcmAdminService::credentialKey(), QString::fromUtf8(fake.serviceAccountDocument()));
        fake.refuseTokens = false;
        fake.messages.clear();
        context().preferences().remove(PushHistoryStore::key());
        c.arrange();
        const PushSendResult all = test::run(FcmAdminService::sendToAllUsers("B", "T", setup()));
        const PushSendResult some = test::run(FcmAdminService::sendToSelectiveUsers("B", {}, {"tok"}, {}, "T", setup()));
        EXPECT_FALSE(all.success);
        EXPECT_FALSE(some.success);
        EXPECT_FALSE(all.error.isEmpty());
        EXPECT_FALSE(some.error.isEmpty());
        EXPECT_TRUE(fake.messages.isEmpty());
        EXPECT_TRUE(history().isEmpty());
    }
}

TEST_F(PushDispatcherTest, TheDeploymentFileIsTakenIntoTheSecureStoreOnce)
{
    test::fakeSecureStorage().values.remove(FcmAdminService::credentialKey());
    const QString path = QDir(home()).filePath("push-account.json");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fake.serviceAccountDocument());
    }
    FcmAdminService::Setup s = setup();
    s.settings.credentialFile = path;
    EXPECT_TRUE(test::run(FcmAdminService::sendToAllUsers("B", "T", s)).success);
    EXPECT_EQ(test::fakeSecureStorage().values.value(FcmAdminService::credentialKey()), QString::fromUtf8(fake.serviceAccountDocument()));

    // Later sends read the secure store, whatever becomes of the file.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(test::run(FcmAdminService::sendToAllUsers("B", "T", s)).success);
}

TEST_F(PushDispatcherTest, NeitherLogsNorPreferencesHoldAnyPartOfTheKey)
{
    {
        QMutexLocker lock(&pushLogMutex);
        pushLogLines.clear();
    }
    notice_log::clear();
    const QtMessageHandler previous = qInstallMessageHandler(pushCaptureLog);
    test::run(FcmAdminService::sendToAllUsers("B", "T", setup()));
    fake.byTarget.insert("tok-2", {FakePushService::Answer::refuse, 500});
    test::run(FcmAdminService::sendToSelectiveUsers("B", {"03001234567"}, {"tok-1", "tok-2"}, {kUserA}, "T", setup()));
    fake.refuseTokens = true;
    test::run(FcmAdminService::sendToAllUsers("B", "T", setup()));
    test::run(FcmAdminService::sendToSelectiveUsers("B", {}, {"tok-1"}, {}, "T", setup()));
    qInstallMessageHandler(previous);

    QStringList logged = notice_log::recent();
    {
        QMutexLocker lock(&pushLogMutex);
        logged += pushLogLines;
    }
    ASSERT_FALSE(logged.isEmpty());
    QString prefsText;
    QDirIterator files(home(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        if (f.open(QIODevice::ReadOnly))
            prefsText += QString::fromUtf8(f.readAll());
    }
    // Every 24 characters of the key's body, so a line holding any fair part of it is caught.
    QString keyBody = fake.privateKeyPem();
    keyBody.remove(QRegularExpression("-----[A-Z ]+-----")).remove(u'\n');
    QStringList secrets{QString::fromLatin1(fake.accessToken)};
    for (qsizetype i = 0; i + 24 <= keyBody.size(); i += 24)
        secrets.append(keyBody.mid(i, 24));
    for (const QString& secret : secrets) {
        for (const QString& line : logged)
            ASSERT_FALSE(line.contains(secret)) << line.toStdString();
        ASSERT_FALSE(prefsText.contains(secret)) << "a file of the data folder holds part of the key or token";
    }
    EXPECT_TRUE(logged.filter("Push to all users: status 200").size() == 1) << logged.join('\n').toStdString();
}

TEST_F(PushDispatcherTest, NoMoreThanEightMessagesWaitAtOnce)
{
    fake.answerDelayMs = 40;
    QStringList tokens;
    for (int i = 0; i < 30; ++i)
        tokens.append(QStringLiteral("tok-%1").arg(i));
    const PushSendResult r = test::run(FcmAdminService::sendToSelectiveUsers("B", {}, tokens, {}, "T", setup()));
    EXPECT_EQ(r.sentCount, 30);
    EXPECT_LE(fake.maxInFlight, 8);
    EXPECT_GE(fake.maxInFlight, 2) << "the messages went out one after another";
    EXPECT_EQ(fake.messages.size(), 30);
}

TEST(ServiceAccountCredentialTest, OnlyAServiceAccountWithAReadableKeyIsTaken)
{
    test::FakePushService fake;
    const QJsonObject good = QJsonDocument::fromJson(fake.serviceAccountDocument()).object();
    struct Case {
        const char* name;
        QJsonObject change; // keys put over the good document; null removes
        bool taken;
    };
    const QList<Case> cases{
        {"complete", {}, true},
        {"another type", {{"type", "authorized_user"}}, false},
        {"no e-mail", {{"client_email", QJsonValue()}}, false},
        {"no key", {{"private_key", QJsonValue()}}, false},
        {"a key that is no key", {{"private_key", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject doc = good;
        for (auto it = c.change.begin(); it != c.change.end(); ++it) {
            if (it->isNull())
                doc.remove(it.key());
            else
                doc.insert(it.key(), *it);
        }
        QString why;
        const auto credential = ServiceAccountCredential::fromDocument(QJsonDocument(doc).toJson(), &why);
        EXPECT_EQ(credential.has_value(), c.taken);
        EXPECT_EQ(why.isEmpty(), c.taken);
        EXPECT_FALSE(why.contains("PRIVATE KEY"));
    }
}

} // namespace
} // namespace tv
