// The cloud mirror between two counters of one owner, through the real backend.
#include "core/services/retail_cloud_mirror.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_storage.h"
#include "core/offline/connectivity_service.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/services/mirror_document_store.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "server_fixture.h"
#include "support/backend_app_test.h"
#include "support/test_app.h"

#include <QtCore/QFile>

namespace tv {
namespace {

using namespace std::chrono_literals;
using test::BackendHarness;

// Plays two counters in one process: each is an AppContext with its own folder, and the instance()
// calls reach the one that is current. A test therefore switches with makeCurrent() before it acts
// for a counter, and destroys the second context before it ends with the first one current again.
class RetailCloudMirrorServerTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        // One address per test, used by both contexts, so the two counters belong to the same
        // owner while different tests do not share one.
        email = uniqueEmail("hamid");
    }

    // Connects the current context to the backend and signs it in with a mailed code.
    void signInCurrent()
    {
        test::run(BackendClient::instance().initialize(BuildSettings{harness->baseUrl(), BackendHarness::publishableKey()}));
        signInByCode(email);
    }

    // Subscribes the current context's mirror to the business and waits until its channel is joined.
    void joinBusiness(const QString& business)
    {
        test::run(RetailCloudMirror::instance().subscribeBusiness(business));
        RealtimeChannel* channel = BackendClient::instance().realtime().channel(RetailCloudMirror::channelName(business));
        // A failed ASSERT_TRUE leaves only this helper, and the calling test goes on. The wait
        // matters because a change saved before the channel is joined might not be heard on it.
        ASSERT_TRUE(test::waitUntil([channel] { return channel->isJoined(); }));
    }

    // A business of the signed-in owner, so its documents may be stored.
    QString ownBusiness()
    {
        const QString uid = BackendClient::instance().auth().session()->user.id;
        const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QJsonObject row{{"id", business}, {"owner_id", uid}, {"name", "Hamid General Store"}};
        // EXPECT and not ASSERT, since a failing ASSERT returns without a value and cannot be used
        // in a function that has to return one.
        EXPECT_TRUE(test::run(BackendClient::instance().from("businesses").insert(row, false).execute()).ok());
        return business;
    }

    // The data of the document in storage; null when storage has none.
    QJsonValue stored(const QString& business, const QString& domain)
    {
        // Reads storage itself and not the mirror, so a document kept only on this counter does
        // not pass for an uploaded one. A download that fails gives null as well.
        const auto answer = test::run(BackendClient::instance().storage().download(RetailCloudMirror::kBucket,
                                                                                   RetailCloudMirror::storagePath(business, domain)));
        if (!answer.ok() || !answer.value)
            return QJsonValue();
        const QJsonDocument doc = QJsonDocument::fromJson(*answer.value);
        // The stored text may have an array or an object at its top; unwrapData() then takes out
        // the domain's value, so that the result compares directly with what was saved.
        return RetailCloudMirror::unwrapData(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()));
    }

    // The current context follows the connectivity plugin from now on (others stay online).
    void watchConnectivity() { test::run(ConnectivityService::instance().initialize()); }
    // Needs watchConnectivity() to have run in the current context: one that does not follow the
    // plugin stays online, and waiting for it to go offline would run out.
    void setOnline(bool online)
    {
        test::fakeConnectivity().set(online);
        ASSERT_TRUE(test::waitUntil([online] { return ConnectivityService::instance().isOnline() == online; }));
    }
    // Saves of two devices a moment apart carry different times.
    static void letTimePass() { test::waitUntil([] { return false; }, 20ms); }

    QString email;
};

// The text of the document a counter keeps of the domain, once its writes are done.
QByteArray keptText(RetailCloudMirror& mirror, const QString& business, const QString& domain)
{
    // Writing may end later than the save that asked for it, so it is waited for before the file
    // is read. A file that cannot be opened gives an empty text.
    mirror.documents().waitForWrites();
    QFile file(mirror.documentPath(business, domain));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The test supplies the time, so which edit counts as newer does not depend on the clock or on the
// order of the calls.
QJsonObject record(const QString& id, const QString& name, const QString& updatedAt)
{
    return {{"id", id}, {"name", name}, {"updated_at", updatedAt}};
}

// Keeps the order of the list, so comparisons with the result check the order of the records too.
QStringList namesOf(const QJsonValue& list)
{
    QStringList out;
    for (const QJsonValue& r : list.toArray())
        out << r.toObject().value("name").toString();
    return out;
}

// Before anyone signs in the business's channel is refused, as expected: nothing is reported as an
// error (signing in gives it the token it joins with).
TEST_F(RetailCloudMirrorServerTest, AChannelRefusedBeforeSignInIsNoError)
{
    test::run(BackendClient::instance().initialize(BuildSettings{harness->baseUrl(), BackendHarness::publishableKey()}));
    // Cleared after the client is set up and just before subscribing, so that notices from the
    // setup are not taken for those of the subscription.
    notice_log::clear();
    const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::run(RetailCloudMirror::instance().subscribeBusiness(business));
    RealtimeChannel* channel = BackendClient::instance().realtime().channel(RetailCloudMirror::channelName(business));
    ASSERT_TRUE(test::waitUntil([channel] { return channel->isRefused(); }));
    // A notice may come after the refusal itself; without settling first, an empty log would prove
    // little.
    test::settle();
    EXPECT_TRUE(notice_log::withPrefix(QStringLiteral("RetailCloudMirror subscribe error")).isEmpty())
        << notice_log::withPrefix(QStringLiteral("RetailCloudMirror subscribe error")).join('\n').toStdString();
    EXPECT_FALSE(channel->isJoined());
}

TEST_F(RetailCloudMirrorServerTest, ASaveOnOneCounterReachesTheOther)
{
    AppContext& first = context();
    signInCurrent();
    const QString uid = BackendClient::instance().auth().session()->user.id;
    const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(test::run(BackendClient::instance().from("businesses").insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Hamid General Store"}}, false).execute()).ok());
    joinBusiness(business);

    auto second = std::make_unique<AppContext>(home() + "/second");
    signInCurrent();
    joinBusiness(business);
    // Taken while the second counter is current: the reference and the connection below stay with
    // its mirror while the first counter is current and saves.
    RetailCloudMirror& secondMirror = RetailCloudMirror::instance();
    QStringList heard;
    QObject::connect(&secondMirror, &RetailCloudMirror::changes, [&heard](const QString& d) { heard << d; });

    first.makeCurrent();
    const QJsonObject settings{{"receipt_footer", "Shukriya, phir aayiye"}, {"tax_rate", 17}};
    test::run(RetailCloudMirror::instance().saveDomain(business, "pos_settings", settings));
    const QByteArray uploaded = keptText(RetailCloudMirror::instance(), business, "pos_settings");
    ASSERT_FALSE(uploaded.isEmpty());
    EXPECT_FALSE(RetailCloudMirror::instance().hasUnsent(business, "pos_settings"));

    // The signal gives only the name of the domain, so the value is loaded separately afterwards.
    // The first counter is still current here, and the second has to hear the change all the same.
    ASSERT_TRUE(test::waitUntil([&heard] { return heard.contains("pos_settings"); }));
    second->makeCurrent();
    EXPECT_EQ(test::run(secondMirror.loadDomain(business, "pos_settings")), settings);
    // The same document, byte for byte, is what the second counter keeps.
    EXPECT_EQ(keptText(secondMirror, business, "pos_settings"), uploaded);

    second.reset();
    first.makeCurrent();
}

TEST_F(RetailCloudMirrorServerTest, OfflineSavesOfEveryDomainGoUpWhenTheConnectionReturns)
{
    signInCurrent();
    const QString business = ownBusiness();
    watchConnectivity();
    RetailCloudMirror& mirror = RetailCloudMirror::instance();
    // A pulled domain, one that is never pulled on its own, and a list.
    const QList<std::pair<QString, QJsonValue>> saves{
        {"pos_settings", QJsonObject{{"receipt_footer", "Shukriya"}}},
        {"printer_studio_settings", QJsonObject{{"paper", "80mm"}}},
        {"cashier_allocations", QJsonArray{QJsonObject{{"id", "c1"}, {"cashier_name", "Bilal"}}}},
    };

    setOnline(false);
    for (const auto& [domain, value] : saves)
        test::run(mirror.saveDomain(business, domain, value));
    for (const auto& [domain, value] : saves) {
        EXPECT_TRUE(mirror.hasUnsent(business, domain)) << domain.toStdString();
        EXPECT_TRUE(stored(business, domain).isNull()) << domain.toStdString();
    }

    setOnline(true);
    // No call here asks for the upload; the return of the connection has to start it for all three
    // domains.
    EXPECT_TRUE(test::waitUntil([&] {
        return std::none_of(saves.begin(), saves.end(), [&](const auto& save) { return mirror.hasUnsent(business, save.first); });
    }));
    for (const auto& [domain, value] : saves)
        EXPECT_EQ(stored(business, domain), value) << domain.toStdString();

    // Saved offline, and the next start is online: the start sends it.
    setOnline(false);
    const QJsonObject later{{"paper", "58mm"}};
    test::run(mirror.saveDomain(business, "printer_studio_settings", later));
    // The restarted context does not call watchConnectivity(), so it counts as online although the
    // fake is still offline. The unsent mark has to outlive the restart, and init() is what sends
    // the document.
    restartApp();
    signInCurrent();
    ASSERT_TRUE(RetailCloudMirror::instance().hasUnsent(business, "printer_studio_settings"));
    test::run(RetailCloudMirror::instance().init());
    EXPECT_FALSE(RetailCloudMirror::instance().hasUnsent(business, "printer_studio_settings"));
    EXPECT_EQ(stored(business, "printer_studio_settings"), later);
    test::fakeConnectivity().set(true);
}

TEST_F(RetailCloudMirrorServerTest, AnOfflineSaveReplacesOnlyAnOlderDocument)
{
    AppContext& first = context();
    signInCurrent();
    const QString business = ownBusiness();
    watchConnectivity();
    // Only the first context called watchConnectivity(), so the second stays online and can upload
    // while the first is cut off.
    auto second = std::make_unique<AppContext>(home() + "/second");
    signInCurrent();
    first.makeCurrent();

    struct Case {
        const char* name;
        QString domain;
        bool otherSavesLater;
    };
    // Each case has a domain of its own, so the document left by one cannot decide the other.
    const Case cases[] = {
        {"the other counter saved later: its document stays", "pos_settings", true},
        {"saved here later: it replaces the other's", "barcode_settings", false},
    };
    const QJsonObject here{{"saved_on", "first counter"}};
    const QJsonObject there{{"saved_on", "second counter"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Returns with the first counter current again, as the steps around it expect, and with
        // the clock moved on, so that a save which follows carries a later time.
        auto saveThere = [&] {
            second->makeCurrent();
            test::run(RetailCloudMirror::instance().saveDomain(business, c.domain, there));
            first.makeCurrent();
            letTimePass();
        };
        setOnline(false);
        if (!c.otherSavesLater)
            saveThere();
        test::run(RetailCloudMirror::instance().saveDomain(business, c.domain, here));
        letTimePass();
        if (c.otherSavesLater)
            saveThere();

        setOnline(true);
        // The unsent mark must go in both cases: when this counter's document is the newer and
        // goes up, and when it is the older and gives way.
        ASSERT_TRUE(test::waitUntil([&] { return !RetailCloudMirror::instance().hasUnsent(business, c.domain); }));
        const QJsonObject newer = c.otherSavesLater ? there : here;
        EXPECT_EQ(stored(business, c.domain), newer);
        EXPECT_EQ(test::run(RetailCloudMirror::instance().loadDomain(business, c.domain)), newer) << "this counter keeps the newer too";
    }
    second.reset();
    first.makeCurrent();
}

TEST_F(RetailCloudMirrorServerTest, TwoCountersListEditsMergeById)
{
    AppContext& first = context();
    signInCurrent();
    const QString business = ownBusiness();
    watchConnectivity();
    const QString domain = "pos_held_bills";
    // The upserts run from r6 down to r1, yet the list is expected as r1, r2, r5, r6: a new record
    // goes to the front.
    for (const QString id : {"r6", "r5", "r2", "r1"})
        test::run(RetailCloudMirror::instance().upsertListRecord(business, domain, id, record(id, id, "2026-01-15T09:00:00.000Z")));

    auto second = std::make_unique<AppContext>(home() + "/second");
    signInCurrent();
    RetailCloudMirror& secondMirror = RetailCloudMirror::instance();
    ASSERT_EQ(namesOf(test::run(secondMirror.pullDomain(business, domain, true))), (QStringList{"r1", "r2", "r5", "r6"}));

    // The first counter, offline: adds r3, edits r1 last of all, deletes r2.
    first.makeCurrent();
    setOnline(false);
    RetailCloudMirror& firstMirror = RetailCloudMirror::instance();
    test::run(firstMirror.upsertListRecord(business, domain, "r3", record("r3", "r3 new here", "2026-01-15T10:00:00.000Z")));
    test::run(firstMirror.upsertListRecord(business, domain, "r1", record("r1", "r1 edited here", "2026-01-15T10:05:00.000Z")));
    test::run(firstMirror.deleteListRecord(business, domain, "r2"));
    letTimePass();

    // The second, online and later: adds r4, edits r1 earlier than the first did, edits the r2
    // that the first deleted, edits r5 and deletes r6.
    second->makeCurrent();
    // These saves come later by the clock than those of the first counter, but r1 carries 10:03
    // here against 10:05 there, so the edit made first has to win: the record's own time decides,
    // not the order of saving.
    test::run(secondMirror.upsertListRecord(business, domain, "r4", record("r4", "r4 new there", "2026-01-15T10:01:00.000Z")));
    test::run(secondMirror.upsertListRecord(business, domain, "r1", record("r1", "r1 edited there", "2026-01-15T10:03:00.000Z")));
    test::run(secondMirror.upsertListRecord(business, domain, "r2", record("r2", "r2 edited there", "2026-01-15T10:04:00.000Z")));
    test::run(secondMirror.upsertListRecord(business, domain, "r5", record("r5", "r5 edited there", "2026-01-15T10:02:00.000Z")));
    test::run(secondMirror.deleteListRecord(business, domain, "r6"));

    first.makeCurrent();
    setOnline(true);
    ASSERT_TRUE(test::waitUntil([&] { return !firstMirror.hasUnsent(business, domain); }));
    // r3 and r4 are the new records of each side; r1 has 10:05 over 10:03, and r5 has 10:02 over
    // the untouched 09:00; r2 and r6 were each deleted on one side. The order is not by time, as
    // r1 with the latest one stands third.
    const QStringList merged{"r3 new here", "r4 new there", "r1 edited here", "r5 edited there"};
    EXPECT_EQ(namesOf(stored(business, domain)), merged) << "deleted on either counter stays deleted; the newer edit of r1 wins";
    EXPECT_EQ(namesOf(test::run(firstMirror.loadDomain(business, domain))), merged);
    second->makeCurrent();
    // Pulled after the first counter has sent the merged list, so that both counters end with the
    // same records in the same order.
    EXPECT_EQ(namesOf(test::run(secondMirror.pullDomain(business, domain, true))), merged);

    second.reset();
    first.makeCurrent();
}

} // namespace
} // namespace tv
