// The tax-authority audit rows: how a stored row reads, the list of the active business newest
// first, a write that fails without stopping its caller, and rows that never hold the token.
#include "features/tax_authority/state/fbr_audit_logs_notifier.h"
#include "features/tax_authority/state/fbr_settings_notifier.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>

#include <functional>

namespace tv {
namespace {

// Both businesses write to the same table, so the tests can tell a list filtered by the active
// business from one that shows every row.
const QString kAuditShop = QStringLiteral("a0000000-0000-4000-8000-0000000000a1");
const QString kOtherAuditShop = QStringLiteral("a0000000-0000-4000-8000-0000000000a2");

// Unlike the settings profile, an audit row can be refused as a whole: fromJson returns nothing
// without an id or a business, or when the action is not text. A missing action, by contrast,
// falls back to "general".
TEST(FbrAuditLogModelTest, AStoredRowReadsByItsRules)
{
    const QJsonObject base{{"id", "log-1"}, {"business_id", "shop-1"}};
    // Copies the minimal readable row and adds the given fields, so no row of the table influences
    // another. A key that is already there is overwritten.
    const auto with = [&base](std::initializer_list<std::pair<const char*, QJsonValue>> more) {
        QJsonObject o = base;
        for (const auto& [k, v] : more)
            o.insert(QLatin1String(k), v);
        return o;
    };
    struct Row {
        const char* what;
        QJsonObject json;
        // Receives the optional itself, since some rows expect no model at all. The others test it
        // before they look inside.
        std::function<bool(const std::optional<FbrAuditLogModel>&)> holds;
    };
    const Row rows[] = {
        {"missing action, status and environment", base,
         [](const auto& l) { return l && l->action == "general" && l->status == "success" && l->environment == "sandbox"; }},
        {"a status code stored as a real", with({{"status_code", 200.0}}), [](const auto& l) { return l && l->statusCode == 200; }},
        {"no status code is none", base, [](const auto& l) { return l && !l->statusCode; }},
        {"a bad stamp is the time of reading", with({{"created_at", "later"}}), [](const auto& l) { return l && l->createdAt.isValid(); }},
        {"optional texts", with({{"invoice_number", "INV-1"}, {"endpoint", QJsonValue::Null}}),
         [](const auto& l) { return l && l->invoiceNumber == "INV-1" && !l->endpoint && !l->invoiceId; }},
        {"no id", QJsonObject{{"business_id", "shop-1"}}, [](const auto& l) { return !l; }},
        {"no business", QJsonObject{{"id", "log-1"}}, [](const auto& l) { return !l; }},
        {"an action that is no text", with({{"action", 5}}), [](const auto& l) { return !l; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(row.holds(FbrAuditLogModel::fromJson(row.json)));
    }

    FbrAuditLogModel m;
    m.id = "log-2";
    m.businessId = "shop-1";
    m.action = "sandbox_test";
    m.statusCode = 400;
    m.status = "failed";
    m.createdAt = QDateTime(QDate(2026, 3, 2), QTime(12, 0));
    const QJsonObject json = m.toJson();
    // All twelve keys are written even though this entry fills only some of the fields; the unset
    // ones appear as null.
    EXPECT_EQ(json.size(), 12);
    EXPECT_TRUE(json.value("invoice_id").isNull());
    EXPECT_EQ(json.value("created_at").toString(), "2026-03-02T12:00:00.000");
    const auto back = FbrAuditLogModel::fromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJson(), json);
}

// Connectivity, secure storage and the clock are process-wide fakes, so what SetUp changes there
// could leak into later tests unless it is cleared or put back.
class FbrAuditLogsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Clock::setInstance(&clock);
        test::fakeConnectivity().set(false);
        // A token left by an earlier test would otherwise still be found by the settings notifier.
        test::fakeSecureStorage().values.clear();
        test::run(BusinessService::instance().setActiveBusinessId(kAuditShop));
    }
    void TearDown() override
    {
        test::fakeConnectivity().set(true);
        // The clock is a member of this fixture and dies with it, so the global pointer must be
        // released first or it would dangle.
        Clock::setInstance(nullptr);
        AppTest::TearDown();
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    // The minute alone sets the place in the list: every entry is stamped 2 March 2026 at
    // 10:minute.
    static FbrAuditLogModel entry(const QString& id, const QString& businessId, int minute)
    {
        FbrAuditLogModel e;
        e.id = id;
        e.businessId = businessId;
        e.action = "invoice_submit";
        e.status = "accepted";
        e.statusCode = 200;
        e.createdAt = QDateTime(QDate(2026, 3, 2), QTime(10, minute));
        return e;
    }
    // Reloads before reading, so the result reflects the table at this moment, and keeps the
    // notifier's order because that order is under test.
    QStringList listedIds()
    {
        FbrAuditLogsNotifier& logs = fbrAuditLogsProvider();
        test::run(logs.reload());
        QStringList ids;
        for (const FbrAuditLogModel& l : logs.logs())
            ids << l.id;
        return ids;
    }

    test::FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(12, 0))};
};

// The stamps are written as 5, 30, 40, 10, neither rising nor falling, so insertion order cannot
// pass for sorting in either direction. The row at 40 is the latest of all but belongs to the
// other business and must not show.
TEST_F(FbrAuditLogsTest, TheListIsTheActiveBusinessNewestFirst)
{
    test::run(logFbrAudit(entry("older", kAuditShop, 5)));
    test::run(logFbrAudit(entry("newest", kAuditShop, 30)));
    test::run(logFbrAudit(entry("elsewhere", kOtherAuditShop, 40)));
    test::run(logFbrAudit(entry("middle", kAuditShop, 10)));
    EXPECT_EQ(listedIds(), (QStringList{"newest", "middle", "older"}));
    EXPECT_TRUE(fbrAuditLogsProvider().loadError().isEmpty());
    EXPECT_FALSE(fbrAuditLogsProvider().isLoading());
    // Four, not three: the queue also takes the row of the business that is not active.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'fbr_audit_logs'").toInt(), 4) << "each row is queued";
}

TEST_F(FbrAuditLogsTest, AnUnreadableRowIsLeftOutAndTheOthersShow)
{
    test::run(logFbrAudit(entry("good", kAuditShop, 5)));
    // A row without its id: nothing can name it, so it cannot be shown.
    db().run("INSERT INTO fbr_audit_logs (id, business_id, action, status, created_at) VALUES ('', ?, 'invoice_submit', 'accepted', "
             "'2026-03-02T10:20:00')",
             {kAuditShop});
    FbrAuditLogsNotifier& logs = fbrAuditLogsProvider();
    // A load already under way could report the bad row too. Waiting for it before clearing the
    // notices leaves exactly the one from the reload below.
    ASSERT_TRUE(test::waitUntil([&logs] { return !logs.isLoading(); }));
    notice_log::clear();
    EXPECT_EQ(listedIds(), (QStringList{"good"}));
    EXPECT_EQ(notice_log::withPrefix("Error loading FBR audit logs: ").size(), 1);
}

TEST_F(FbrAuditLogsTest, AFailedWriteIsLoggedAndNotPassedOn)
{
    // Without the table both the write and the later read fail, so one setup covers both paths.
    db().run("DROP TABLE fbr_audit_logs");
    notice_log::clear();
    EXPECT_NO_THROW(test::run(logFbrAudit(entry("lost", kAuditShop, 5))));
    EXPECT_EQ(notice_log::withPrefix("Error writing FBR audit log locally: ").size(), 1);
    EXPECT_EQ(listedIds(), QStringList()) << "a failed read is an empty list";
    // The failed read is not reported through loadError either, so callers cannot use an empty
    // list as proof that no rows exist.
    EXPECT_TRUE(fbrAuditLogsProvider().loadError().isEmpty());
}

TEST_F(FbrAuditLogsTest, AnEntryWithoutIdOrTimeGetsThem)
{
    FbrAuditLogModel e = entry("", kAuditShop, 0);
    // A default QDateTime is invalid, which is how an entry says it has no time.
    e.createdAt = {};
    test::run(logFbrAudit(e));
    // A reference to the notifier, not a snapshot of its rows, so the reload on the next line is
    // visible through it.
    const auto& logs = fbrAuditLogsProvider();
    test::run(fbrAuditLogsProvider().reload());
    ASSERT_EQ(logs.logs().size(), 1);
    // 36 characters is the length of a UUID in text form without braces: 32 hex digits and four
    // dashes.
    EXPECT_EQ(logs.logs().first().id.size(), 36);
    // Exact equality is possible because the missing time comes from Clock, which the fixture has
    // replaced.
    EXPECT_EQ(logs.logs().first().createdAt, clock.now());
}

// Whatever a caller hands in, the business's bearer token never lands in an audit row.
TEST_F(FbrAuditLogsTest, NoAuditRowHoldsTheToken)
{
    const QString token = QStringLiteral("tok-audit-SECRET-9921");
    FbrSettingsNotifier& settings = fbrSettingsProvider();
    // The profile has to be loaded before it is changed, and current() is dereferenced below.
    ASSERT_TRUE(test::waitUntil([&settings] { return !settings.isLoading(); }));
    ASSERT_TRUE(test::run(settings.activateProduction(token, "123456")));
    FbrSettingsModel p = *settings.current();
    p.ntn = "7249182-4";
    ASSERT_TRUE(test::run(settings.saveSettings(p)));
    // The test runs before and after the switch to sandbox, so the rows written by the notifier
    // itself are searched in both states.
    test::run(settings.testSandbox());
    test::run(settings.setEnvironment("sandbox"));
    test::run(settings.testSandbox());

    // The token sits once inside JSON and once in free text, so withholding it cannot depend on a
    // known key or on payloads that parse.
    FbrAuditLogModel careless = entry("careless", kAuditShop, 1);
    careless.requestPayload = QStringLiteral(R"({"Authorization":"Bearer %1"})").arg(token);
    careless.responsePayload = QStringLiteral("echo %1").arg(token);
    test::run(logFbrAudit(careless));

    const auto rows = db().query("SELECT * FROM fbr_audit_logs");
    // With no rows the loop below would pass without having checked anything.
    ASSERT_FALSE(rows.isEmpty());
    for (const QVariantMap& row : rows) {
        // Turning the whole row into JSON searches every column at once, including ones added
        // later.
        const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(row)).toJson();
        EXPECT_FALSE(text.contains(token.toUtf8())) << text.toStdString();
    }
    // The queue keeps its own copy of each row, so the token must be gone before queuing and not
    // just from the table.
    for (const QVariantMap& row : db().query("SELECT payload FROM _sync_queue WHERE table_name = 'fbr_audit_logs'"))
        EXPECT_FALSE(row.value("payload").toString().contains(token));
    test::run(fbrAuditLogsProvider().reload());
    bool found = false;
    for (const FbrAuditLogModel& l : fbrAuditLogsProvider().logs())
        if (l.id == "careless") {
            found = true;
            // Only the token is replaced; the word Bearer and the JSON around it stay, so the
            // entry remains readable.
            EXPECT_EQ(l.requestPayload.value_or(""), R"({"Authorization":"Bearer [token withheld]"})");
        }
    EXPECT_TRUE(found) << "the row itself is kept";
}

} // namespace
} // namespace tv
