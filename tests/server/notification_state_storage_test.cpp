// The notification state document in storage: each account reads and writes its own
// "notification_state/<id>.json" and nobody else's, also one not stored yet.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_storage.h"
#include "support/backend_app_test.h"

#include <QtCore/QUuid>

namespace tv::test {
namespace {

// The helpers act as whichever account is signed in on the shared BackendClient, so the same
// upload or download call means something else after signOut and signInByCode. The test stores one
// account's document, signs in as another, and tries the first one's path and some near misses.
class NotificationStateStorageTest : public BackendAppTest {
protected:
    static QString userId()
    {
        // Without a session the result is an empty id, and pathOf would then give
        // "notification_state/.json".
        const auto& session = BackendClient::instance().auth().session();
        return session ? session->user.id : QString();
    }
    static QString pathOf(const QString& user) { return QStringLiteral("notification_state/") + user + QStringLiteral(".json"); }
    static bool upload(const QString& path, const QByteArray& bytes)
    {
        QCoro::Task<BackendResult<QString>> sending = BackendClient::instance().storage().upload(
            QStringLiteral("attachments"), path, bytes, QStringLiteral("application/json"), true, QStringLiteral("300"));
        return run(std::move(sending)).ok();
    }
    static std::optional<QByteArray> download(const QString& path)
    {
        QCoro::Task<BackendResult<QByteArray>> fetching = BackendClient::instance().storage().download(QStringLiteral("attachments"), path);
        const BackendResult<QByteArray> got = run(std::move(fetching));
        // A refused read and a missing object both come back as nullopt, so a test that must tell
        // them apart asks the database.
        return got.ok() ? got.value : std::nullopt;
    }
};

TEST_F(NotificationStateStorageTest, AnAccountReachesOnlyItsOwnDocument)
{
    connectClient();
    auto& auth = BackendClient::instance().auth();
    signInByCode(uniqueEmail("first"));
    const QString first = userId();
    ASSERT_TRUE(upload(pathOf(first), R"({"deleted_ids":["a"]})"));
    ASSERT_EQ(download(pathOf(first)).value_or(QByteArray()), QByteArray(R"({"deleted_ids":["a"]})"));
    run(auth.signOut());

    signInByCode(uniqueEmail("second"));
    const QString second = userId();
    const QString notYetStored = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The last two paths begin with the account's own folder and id, so a rule that compared only
    // the start of the name would let them through.
    const struct {
        const char* what;
        QString path;
    } foreign[] = {
        {"another account's stored document", pathOf(first)},
        {"a document another account has not stored yet", pathOf(notYetStored)},
        {"a name beside the account's own", QStringLiteral("notification_state/") + second + QStringLiteral("_copy.json")},
        {"a folder under the account's own", QStringLiteral("notification_state/") + second + QStringLiteral("/x.json")},
    };
    for (const auto& c : foreign) {
        // The write is tried before the read, so a write that had slipped through would leave
        // something for the read to find.
        EXPECT_FALSE(upload(c.path, R"({"deleted_ids":[]})")) << c.what << " was written";
        EXPECT_FALSE(download(c.path).has_value()) << c.what << " was read";
    }
    // The account's own path still works after the refusals, which ties them to the paths and not
    // to a broken session.
    EXPECT_TRUE(upload(pathOf(second), R"({"items":[]})"));
    EXPECT_EQ(download(pathOf(second)).value_or(QByteArray()), QByteArray(R"({"items":[]})"));
    run(auth.signOut());

    // The first account's document is still its own; nothing was stored under the foreign name.
    EXPECT_EQ(harness->sql(QStringLiteral("SELECT owner::text FROM storage.objects WHERE bucket = 'attachments' AND name = '%1'").arg(pathOf(first))), first);
    EXPECT_EQ(harness->sql(QStringLiteral("SELECT count(*) FROM storage.objects WHERE name = '%1'").arg(pathOf(notYetStored))), QStringLiteral("0"));
}

} // namespace
} // namespace tv::test
