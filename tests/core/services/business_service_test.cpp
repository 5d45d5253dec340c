// The active business lookup, its stored keys and the local business it makes sure of, on a real
// SQLite file with fake secure storage and connectivity; the backend is not configured here.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_queue.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tv {
namespace {

using namespace std::chrono_literals;

const QString kUser = QStringLiteral("3f1c2a4e-1111-4abc-8def-0123456789ab");
const QString kOther = QStringLiteral("9b2d7c10-2222-4abc-8def-0123456789ab");
const QString kNil = BusinessService::kNilUserId;
const QString kSecure = BusinessService::kSecureKey;
const QString kPref = BusinessService::kPreferenceKey;

// Pads n with zeros to the 12 digits of the last group: biz(7) is
// b0000000-0000-4000-8000-000000000007. The shared b0000000 prefix lets a test tell these ids from
// a made-up one.
QString biz(int n)
{
    return QStringLiteral("b0000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

QString forUser(const QString& key, const QString& user = kUser)
{
    return key + "_" + user;
}

QString json(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Takes the task by value so the coroutine frame owns it while it waits. The target stays empty
// until the task has finished, which is how the tests see that a lookup is still running, and it
// must outlive the task.
QCoro::Task<> collect(QCoro::Task<QString> task, std::optional<QString>* out)
{
    *out = co_await task;
}

// The accessors ask for the current instance on each call instead of holding a reference, so they
// can still be used after restartApp.
class BusinessServiceTest : public test::AppTest {
protected:
    void TearDown() override
    {
        secure().gate.release();
        AppTest::TearDown();
    }

    BusinessService& service() { return BusinessService::instance(); }
    test::FakeSecureStorage& secure() { return test::fakeSecureStorage(); }
    Preferences& prefs() { return context().preferences(); }
    SqliteConnection& db() { return OfflineDatabase::instance().connection(); }

    // A fresh start on the same folder with nothing stored anywhere.
    void wipe()
    {
        // The restart comes first so that answers remembered in memory go before the stores are
        // emptied. The hanging and failing keys are cleared too, or one case would hand its
        // failures to the next.
        restartApp();
        secure().values.clear();
        secure().hangingKeys.clear();
        secure().failingKeys.clear();
        for (const QString& k : prefs().keys())
            prefs().remove(k);
        test::run(OfflineDatabase::instance().clearAllData());
    }
    void storeUser(const QString& id) { secure().values.insert("user_session", json({{"id", id}})); }
    void localBusiness(const QString& id, const QString& owner, const QString& status = "synced")
    {
        db().run("INSERT INTO businesses (id, owner_id, name, _sync_status) VALUES (?, ?, 'Shop', ?)", {id, owner, status});
    }
    QList<QVariantMap> businesses() { return db().query("SELECT * FROM businesses ORDER BY rowid"); }
    // The four places of the active id, in the order secure user, secure last, pref user, pref last.
    QStringList storedIds(const QString& user = kUser)
    {
        // A missing key and a stored empty string both come out as an empty entry, so this cannot
        // tell the two apart.
        return {secure().values.value(forUser(kSecure, user)), secure().values.value(kSecure),
                prefs().getString(forUser(kPref, user)).value_or(QString()), prefs().getString(kPref).value_or(QString())};
    }
};

TEST_F(BusinessServiceTest, LookupOrderAndTheKeysWrittenAfterwards)
{
    struct Local {
        QString id, owner, status;
    };
    struct Case {
        const char* name;
        QHash<QString, QString> secure;
        QHash<QString, QString> prefs;
        QList<Local> local;
        QString expected; // empty: a new id, with a local "My Business" for the user
    };
    // Within a case each place holds a different biz number, so the answer shows where it came
    // from. In the third case the user's secure key holds 12345: its presence keeps biz(2) from
    // being read, but it is no UUID, so the search moves on to the preferences and finds biz(3).
    // Likewise the empty user preference hides biz(5), and the local row biz(4) wins.
    const Case cases[] = {
        {"the user's secure key first", {{forUser(kSecure), biz(1)}, {kSecure, biz(2)}}, {{forUser(kPref), biz(3)}}, {{biz(4), kUser, "synced"}}, biz(1)},
        {"then the last user's secure key", {{kSecure, biz(2)}}, {{forUser(kPref), biz(3)}}, {}, biz(2)},
        {"a stored non-UUID is a value: the shared secure key is not read", {{forUser(kSecure), "12345"}, {kSecure, biz(2)}}, {{kPref, biz(3)}}, {}, biz(3)},
        {"the user's preference before the shared one", {}, {{forUser(kPref), biz(3)}, {kPref, biz(5)}}, {}, biz(3)},
        {"an empty user preference is present: the shared one is not read", {}, {{forUser(kPref), ""}, {kPref, biz(5)}}, {{biz(4), kUser, "synced"}}, biz(4)},
        {"local: the first own row, skipping deleted rows and other owners", {}, {},
         {{biz(6), kUser, "pending_delete"}, {biz(7), kOther, "synced"}, {biz(4), kUser, "synced"}, {biz(8), kUser, "synced"}}, biz(4)},
        {"old numeric ids everywhere fall through to a new id", {{kSecure, "7"}}, {{kPref, "8"}}, {}, {}},
        {"nothing anywhere", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wipe();
        storeUser(kUser);
        for (auto it = c.secure.cbegin(); it != c.secure.cend(); ++it)
            secure().values.insert(it.key(), it.value());
        for (auto it = c.prefs.cbegin(); it != c.prefs.cend(); ++it)
            prefs().setValue(it.key(), it.value());
        for (const Local& l : c.local)
            localBusiness(l.id, l.owner, l.status);

        const QString id = test::run(service().getActiveBusinessId());
        ASSERT_TRUE(BusinessService::isValidUuid(id)) << id.toStdString();
        // The answer is written back to the four places wherever it was found, which also replaces
        // unusable values such as 12345 or 7.
        EXPECT_EQ(storedIds(), QStringList(4, id)) << "all four keys name the answer";
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(id, c.expected);
            continue;
        }
        EXPECT_FALSE(id.startsWith("b0000000")) << "made up, not taken from a fixture";
        const auto rows = businesses();
        // Only a made-up id gets this far. Its row must exist by now, marked pending_create
        // because the backend does not have it yet.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0]["id"], id);
        EXPECT_EQ(rows[0]["owner_id"], kUser);
        EXPECT_EQ(rows[0]["name"], "My Business");
        EXPECT_EQ(rows[0]["business_type"], "General Store");
        EXPECT_EQ(rows[0]["_sync_status"], "pending_create");
    }
}

TEST_F(BusinessServiceTest, TheCacheAnswersUntilClearCacheThenTheStoresAreAskedAgain)
{
    storeUser(kUser);
    secure().values.insert(forUser(kSecure), biz(1));
    ASSERT_EQ(test::run(service().getActiveBusinessId()), biz(1));

    // The shared keys still hold biz(1), so a second lookup would return the same id. The read
    // count and the user's key staying absent are what show that no lookup ran.
    secure().values.remove(forUser(kSecure));
    prefs().remove(forUser(kPref));
    const int reads = secure().reads;
    EXPECT_EQ(test::run(service().getActiveBusinessId()), biz(1));
    EXPECT_EQ(secure().reads, reads) << "a cached answer reads nothing";
    EXPECT_FALSE(secure().values.contains(forUser(kSecure))) << "and writes nothing";

    test::run(service().clearCache());
    // clearCache also removes the stored ids, not just the remembered one; otherwise the next
    // lookup would find biz(1) again.
    for (const QString& key : storedIds())
        EXPECT_TRUE(key.isEmpty());
    secure().values.insert(kSecure, biz(2));
    EXPECT_EQ(test::run(service().getActiveBusinessId()), biz(2)) << "the stores are asked again";
    EXPECT_EQ(storedIds(), QStringList(4, biz(2)));
}

TEST_F(BusinessServiceTest, ConcurrentCallersShareOneLookup)
{
    test::FakeClock clock;
    storeUser(kUser);
    secure().hangingKeys = {forUser(kSecure)};
    std::optional<QString> a, b, c;
    startDetached(collect(service().getActiveBusinessId(), &a));
    startDetached(collect(service().getActiveBusinessId(), &b));
    startDetached(collect(service().getActiveBusinessId(kOther), &c));
    EXPECT_FALSE(a || b || c);
    // One key hangs, so one limit is enough for the lookup to pass it, find nothing elsewhere and
    // make up an id.
    clock.advance(BusinessService::kSecureStoreLimit);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(*a, *c) << "a caller asking for another user still shares the running lookup";
    // user_session, the user's key (which hangs), the shared key, then the profile for the name.
    EXPECT_EQ(secure().reads, 4);
    // Separate lookups could each have made up an id; one row and one queue entry show that it
    // happened once.
    EXPECT_EQ(businesses().size(), 1);
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 1);
}

TEST_F(BusinessServiceTest, EverySecureReadGivesUpAfterItsLimit)
{
    test::FakeClock clock;
    // The session read, then both business keys hang; the last user's preference answers.
    secure().hangingKeys = {"user_session", forUser(kSecure, kNil), kSecure};
    prefs().setValue(kPref, biz(5));
    std::optional<QString> id;
    startDetached(collect(service().getActiveBusinessId(), &id));
    // The reads run one after another, so three hanging keys add up to three limits. One
    // millisecond short of that the answer must still be missing.
    clock.advance(3 * BusinessService::kSecureStoreLimit - 1ms);
    EXPECT_FALSE(id);
    clock.advance(1ms);
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, biz(5));
    EXPECT_EQ(test::run(service().getEffectiveUserId()), kNil);
}

TEST_F(BusinessServiceTest, ABusinessMadeUpForNobodyStaysWithNobody)
{
    test::FakeClock clock;
    // With no readable session the lookup runs as the nil user, and with no stored id or local row
    // it has to make one up.
    secure().hangingKeys = {"user_session", forUser(kSecure, kNil), kSecure};
    std::optional<QString> made;
    startDetached(collect(service().getActiveBusinessId(), &made));
    clock.advance(3 * BusinessService::kSecureStoreLimit);
    ASSERT_TRUE(made && BusinessService::isValidUuid(*made));
    // The second and fourth entries are the shared keys. They must stay empty because a later
    // user's lookup falls back to them and would take over this id.
    EXPECT_EQ(storedIds(kNil), (QStringList{*made, {}, *made, {}})) << "only the nil user's keys";
    EXPECT_TRUE(businesses().isEmpty()) << "no business without an owner";
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 0) << "nothing queued for the backend";

    // The next start knows the user: the made-up id is not theirs to adopt.
    secure().gate.release();
    secure().hangingKeys.clear();
    restartApp();
    storeUser(kUser);
    const QString mine = test::run(service().getActiveBusinessId());
    EXPECT_NE(mine, *made);
    ASSERT_EQ(businesses().size(), 1);
    EXPECT_EQ(businesses()[0]["owner_id"], kUser);
}

TEST_F(BusinessServiceTest, EffectiveUserId)
{
    struct Case {
        const char* name;
        QHash<QString, QString> secure;
        QSet<QString> failing;
        QString expected;
    };
    // A failed read counts as an absent session and lets the profile answer, while a session that
    // was read but cannot be parsed stops the search: the profile holds kOther, yet the result is
    // kNil. The last case must end in kNil, as the checks after the loop go on from the user it
    // leaves remembered.
    const Case cases[] = {
        {"the stored session first", {{"user_session", json({{"id", kUser}})}, {"user_profile", json({{"id", kOther}})}}, {}, kUser},
        {"the profile without a session", {{"user_profile", json({{"id", kOther}})}}, {}, kOther},
        {"a failing session read counts as none", {{"user_profile", json({{"id", kOther}})}}, {"user_session"}, kOther},
        {"a session that is not JSON ends the step", {{"user_session", "{broken"}, {"user_profile", json({{"id", kOther}})}}, {}, kNil},
        {"an id that is not a UUID", {{"user_session", json({{"id", "u1"}})}}, {}, kNil},
        {"nothing stored", {}, {}, kNil},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wipe();
        secure().values.insert(c.secure);
        secure().failingKeys = c.failing;
        EXPECT_EQ(test::run(service().getEffectiveUserId()), c.expected);
    }

    // "Nobody" is remembered, also once online with a profile stored, until the cache is cleared.
    storeUser(kUser);
    test::fakeConnectivity().set(true);
    test::run(ConnectivityService::instance().initialize());
    EXPECT_EQ(test::run(service().getEffectiveUserId()), kNil);
    test::run(service().clearCache());
    EXPECT_EQ(test::run(service().getEffectiveUserId()), kUser);
}

TEST_F(BusinessServiceTest, EnsureBusinessExistsNamesTheLocalBusinessAfterTheOwner)
{
    struct Case {
        const char* name;
        std::optional<QString> profile;
        QString business;
    };
    // A name of spaces is empty once trimmed, so it ends in the same fallback as a missing or
    // broken profile. An unusable profile changes the name but never keeps the row from being
    // created.
    const Case cases[] = {
        {"trimmed full name", json({{"fullName", "  Ali Raza  "}}), "Ali Raza's Business"},
        {"snake_case name", json({{"full_name", "Sana"}}), "Sana's Business"},
        {"only spaces", json({{"fullName", "   "}}), "My Business"},
        {"no profile", std::nullopt, "My Business"},
        {"a profile that is not JSON", QString("{oops"), "My Business"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wipe();
        if (c.profile)
            secure().values.insert("user_profile", *c.profile);
        test::run(service().ensureBusinessExists(biz(1), kUser));
        test::run(service().ensureBusinessExists(biz(1), kUser));
        const auto rows = businesses();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0]["name"], c.business);
        EXPECT_EQ(rows[0]["owner_id"], kUser);
        EXPECT_EQ(rows[0]["business_type"], "General Store");
        EXPECT_TRUE(QDateTime::fromString(rows[0]["created_at"].toString(), Qt::ISODateWithMs).isValid());
        EXPECT_EQ(SyncQueue::instance().getPendingCount(), 1) << "the second call finds the row and queues nothing";
    }
}

TEST_F(BusinessServiceTest, EnsureBusinessExistsWritesNothingWithoutAnOwnerOrAnId)
{
    // kNil passes isValidUuid, as the table in the last test shows, so a check for malformed
    // owners does not catch it and it has to be refused by itself.
    const QStringList owners{{}, "not-a-uuid", kNil};
    for (const QString& owner : owners)
        test::run(service().ensureBusinessExists(biz(1), owner));
    test::run(service().ensureBusinessExists("42", kUser));
    EXPECT_TRUE(businesses().isEmpty());
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 0);
    // Four calls were turned away, yet one notice carries this prefix, so the number of notices
    // does not tell how many calls were skipped.
    EXPECT_EQ(notice_log::withPrefix("ensureBusinessExists skipped: ").size(), 1);
}

// Plain TEST, without the fixture, because isValidUuid is static and is tested on text alone.
TEST(BusinessServiceUuidTest, IsValidUuid)
{
    // Letter case and the version and variant digits do not matter, but the hyphenated form must
    // match exactly, with no trimming. The trailing newline has its own case because a regular
    // expression ending in $ also matches just before a final newline. QUuid can parse the braced
    // form, so relying on its parser alone would let that one through.
    const std::pair<QString, bool> cases[] = {
        {"3f1c2a4e-1111-4abc-8def-0123456789ab", true},
        {"3F1C2A4E-1111-4ABC-8DEF-0123456789AB", true},
        {"00000000-0000-0000-0000-000000000000", true},
        {"3f1c2a4e-1111-0abc-0def-0123456789ab", true}, // any version
        {"", false},
        {QString(), false},
        {" 3f1c2a4e-1111-4abc-8def-0123456789ab ", false},
        {"3f1c2a4e-1111-4abc-8def-0123456789ab\n", false},
        {"3f1c2a4e11114abc8def0123456789ab", false},
        {"{3f1c2a4e-1111-4abc-8def-0123456789ab}", false},
        {"3f1c2a4e-1111-4abc-8def-0123456789az", false},
        {"3f1c2a4e-1111-4abc-8def-0123456789a", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(BusinessService::isValidUuid(text), valid) << '"' << text.toStdString() << '"';
}

} // namespace
} // namespace tv
