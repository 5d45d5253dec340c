// The record store's one sequence on a table of its own: every operation against every way it can
// end — refused by the device's right, not kept by the local table, kept while the push cannot
// go, a business switch or a closed context while it waits.
#include "core/backend/backend_client.h"
#include "core/backend/loopback_http_server.h"
#include "core/config/build_settings.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/table_description.h"
#include "core/providers/record_store.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "support/test_app.h"

#include <QCoro/QCoroTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QThread>

#include <memory>

namespace tv {
namespace {

struct Note {
    QString id;
    QString text;

    static std::optional<Note> fromRow(const QVariantMap& row, QString* error)
    {
        if (row.value("text").toString().isEmpty()) {
            if (error)
                *error = QStringLiteral("no text");
            return std::nullopt;
        }
        return Note{row.value("id").toString(), row.value("text").toString()};
    }
    bool operator==(const Note&) const = default;
};

RecordTable noteTable()
{
    return {.name = QStringLiteral("notes"), .noun = QStringLiteral("note"), .orderBy = QStringLiteral("text"),
            .addRefused = QStringLiteral("no adding"), .editRefused = QStringLiteral("no editing"),
            .removeRefused = QStringLiteral("no deleting"), .notSaved = QStringLiteral("not kept")};
}

class NoteStore : public RecordStore<Note> {
public:
    explicit NoteStore(AppContext& context, RecordTable table = noteTable()) : RecordStore(context, std::move(table)) {}

    // What happens while an operation waits (as for a photo upload).
    std::function<void()> duringWait;

    QCoro::Task<bool> add(QString id, QString text)
    {
        MakeRow make = [this, id, text](QString business) -> QCoro::Task<NewRow> {
            co_await waitStep();
            co_return NewRow{id, QVariantMap{{"business_id", business}, {"text", text}}};
        };
        co_return co_await addRecord(std::move(make));
    }
    QCoro::Task<bool> edit(QString id, QString text)
    {
        MakeChanges changes = [this, text](QString, std::optional<Note>) -> QCoro::Task<QVariantMap> {
            co_await waitStep();
            co_return QVariantMap{{"text", text}};
        };
        co_return co_await editRecord(std::move(id), std::move(changes));
    }
    QCoro::Task<bool> remove(QString id) { return removeRecord(std::move(id)); }

private:
    QCoro::Task<> waitStep()
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (duringWait)
            duringWait();
    }
};

class RecordStoreTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        sql("CREATE TABLE notes (id TEXT PRIMARY KEY, business_id TEXT, text TEXT, _sync_status TEXT DEFAULT 'synced', _local_updated_at TEXT)");
        m_store = std::make_unique<NoteStore>(context());
        test::run(m_store->load());
        ASSERT_TRUE(test::run(m_store->add("n1", "Ali's khata")));
        ASSERT_EQ(texts(), QStringList{"Ali's khata"});
        // As if it had reached the server: a later change is queued on its own.
        sql("DELETE FROM _sync_queue");
        sql("UPDATE notes SET _sync_status = 'synced'");
    }
    void TearDown() override
    {
        m_store.reset();
        AppTest::TearDown();
    }
    static void sql(const char* statement) { OfflineDatabase::instance().connection().run(statement); }
    static QString scalar(const char* statement) { return OfflineDatabase::instance().connection().scalar(statement).toString(); }
    QStringList texts() const
    {
        QStringList out;
        for (const Note& n : m_store->state().listOrEmpty())
            out << n.text;
        return out;
    }

    std::unique_ptr<NoteStore> m_store;
};

TEST_F(RecordStoreTest, EachOperationEndsAsItsCircumstanceSays)
{
    enum class Op { add, edit, remove };
    enum class Then { refused, localWriteFails, pushCannotGo, businessSwitched, contextClosed };
    struct Case {
        const char* what;
        Op op;
        Then then;
        bool answer;
        StoreOutcome::Kind outcome;
        QString reason;
        QStringList listAfter;
        QString storedText; // of the operation's row afterwards; empty: no live row
    };
    const QStringList before{"Ali's khata"};
    const Case cases[] = {
        {"add refused", Op::add, Then::refused, false, StoreOutcome::Kind::refused, "no adding", before, ""},
        {"edit refused", Op::edit, Then::refused, false, StoreOutcome::Kind::refused, "no editing", before, "Ali's khata"},
        {"delete refused", Op::remove, Then::refused, false, StoreOutcome::Kind::refused, "no deleting", before, "Ali's khata"},
        {"add not kept", Op::add, Then::localWriteFails, false, StoreOutcome::Kind::notSaved, "not kept", before, ""},
        {"edit not kept", Op::edit, Then::localWriteFails, false, StoreOutcome::Kind::notSaved, "not kept", before, "Ali's khata"},
        {"delete not kept", Op::remove, Then::localWriteFails, false, StoreOutcome::Kind::notSaved, "not kept", before, "Ali's khata"},
        {"add while the push cannot go", Op::add, Then::pushCannotGo, true, StoreOutcome::Kind::done, "", {"Ali's khata", "Bilal"}, "Bilal"},
        {"edit while the push cannot go", Op::edit, Then::pushCannotGo, true, StoreOutcome::Kind::done, "", {"Khalid's khata"}, "Khalid's khata"},
        {"delete while the push cannot go", Op::remove, Then::pushCannotGo, true, StoreOutcome::Kind::done, "", {}, ""},
        // Kept in the business it began in; the list of the next business does not show it.
        {"add across a business switch", Op::add, Then::businessSwitched, true, StoreOutcome::Kind::done, "", {}, "Bilal"},
        {"edit across a business switch", Op::edit, Then::businessSwitched, true, StoreOutcome::Kind::done, "", {}, "Khalid's khata"},
        // Nothing is written for a context that is gone.
        {"add after the context closed", Op::add, Then::contextClosed, false, StoreOutcome::Kind::done, "", before, ""},
        {"edit after the context closed", Op::edit, Then::contextClosed, false, StoreOutcome::Kind::done, "", before, "Ali's khata"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        NoteStore& store = *m_store;
        const QString id = c.op == Op::add ? QStringLiteral("n2") : QStringLiteral("n1");
        OfflineDatabase* database = &OfflineDatabase::instance();
        switch (c.then) {
        case Then::refused:
            DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
            break;
        case Then::localWriteFails:
            sql("ALTER TABLE notes RENAME TO notes_away");
            break;
        case Then::pushCannotGo:
            // Online, with no backend session to push with: the change waits in the queue.
            test::fakeConnectivity().set(true);
            break;
        case Then::businessSwitched:
            store.duringWait = [&store] { store.resetState(); };
            break;
        case Then::contextClosed:
            store.duringWait = [this] { m_context.reset(); };
            break;
        }
        const int queuedBefore = scalar("SELECT count(*) FROM _sync_queue").toInt();
        QCoro::Task<bool> operation = c.op == Op::add ? store.add(id, "Bilal") : c.op == Op::edit ? store.edit(id, "Khalid's khata") : store.remove(id);
        const bool answer = test::run(std::move(operation));
        EXPECT_EQ(answer, c.answer);
        if (c.then == Then::contextClosed) {
            EXPECT_EQ(texts(), c.listAfter);
            restartApp();
            database = &OfflineDatabase::instance();
            EXPECT_EQ(database->connection().scalar(QStringLiteral("SELECT text FROM notes WHERE id = '%1'").arg(id).toUtf8()).toString(), c.storedText);
            continue;
        }
        if (c.then == Then::localWriteFails)
            sql("ALTER TABLE notes_away RENAME TO notes");
        EXPECT_EQ(store.lastOutcome().kind, c.outcome);
        EXPECT_EQ(store.lastOutcome().reason, c.reason);
        EXPECT_EQ(store.lastError().has_value(), !c.answer);
        EXPECT_EQ(texts(), c.listAfter);
        const QString stored =
            database->connection().scalar(QStringLiteral("SELECT text FROM notes WHERE id = '%1' AND _sync_status != 'pending_delete'").arg(id).toUtf8()).toString();
        EXPECT_EQ(stored, c.storedText);
        const int queued = scalar("SELECT count(*) FROM _sync_queue").toInt();
        EXPECT_EQ(queued > queuedBefore, c.answer) << "a change kept is a change queued";
        DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
    }
}

TEST_F(RecordStoreTest, TheListShowsWhatTheTableKept)
{
    ASSERT_TRUE(test::run(m_store->edit("n1", "Ali's khata, page 2")));
    EXPECT_EQ(texts(), QStringList{"Ali's khata, page 2"});
    EXPECT_EQ(m_store->record("n1")->text, "Ali's khata, page 2");
    // A row the record cannot read is left out of the list, and the rest still shows.
    sql("INSERT INTO notes (id, business_id, text) SELECT 'n9', business_id, '' FROM notes WHERE id = 'n1'");
    ASSERT_TRUE(test::run(m_store->add("n3", "Bilal")));
    test::run(m_store->load());
    EXPECT_EQ(texts(), (QStringList{"Ali's khata, page 2", "Bilal"}));
    // A failed edit keeps what the list showed: nothing was shown before the table answered.
    m_store->duringWait = [] { sql("ALTER TABLE notes RENAME TO notes_away"); };
    EXPECT_FALSE(test::run(m_store->edit("n3", "Khalid")));
    sql("ALTER TABLE notes_away RENAME TO notes");
    EXPECT_EQ(texts(), (QStringList{"Ali's khata, page 2", "Bilal"}));
    EXPECT_EQ(m_store->lastError(), QStringLiteral("not kept"));
    m_store->duringWait = {};
    ASSERT_TRUE(test::run(m_store->edit("n3", "Khalid")));
    EXPECT_EQ(m_store->lastError(), std::nullopt) << "a later success clears the reason";
}

TEST_F(RecordStoreTest, ALoadDropsRowsGoneFromTheTableTheLastOneToo)
{
    // As a pull's sweep removes rows deleted on another device, the table changes under the store.
    ASSERT_TRUE(test::run(m_store->add("n2", "Bilal")));
    sql("DELETE FROM _sync_queue");
    sql("UPDATE notes SET _sync_status = 'synced'");
    sql("DELETE FROM notes WHERE id = 'n2'");
    test::run(m_store->load());
    EXPECT_EQ(texts(), QStringList{"Ali's khata"});
    sql("DELETE FROM notes WHERE id = 'n1'");
    test::run(m_store->load());
    EXPECT_EQ(texts(), QStringList{}) << "an emptied table is an empty list, not the last one shown";
    EXPECT_TRUE(m_store->state().loaded());
    EXPECT_FALSE(m_store->record("n1").has_value());
}

TEST_F(RecordStoreTest, AFullDiskIsSaidPlainlyAndLosesNothing)
{
    // The file may not grow past what it holds now.
    const QByteArray pages = scalar("PRAGMA page_count").toUtf8();
    sql(QByteArray("PRAGMA max_page_count = " + pages).constData());
    EXPECT_FALSE(test::run(m_store->add("n2", QString(20000, QLatin1Char('x')))));
    EXPECT_EQ(m_store->lastOutcome().kind, StoreOutcome::Kind::notSaved);
    EXPECT_EQ(m_store->lastOutcome().reason, "The disk is full: this entry was not saved");
    EXPECT_EQ(texts(), QStringList{"Ali's khata"});
    EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue"), "0") << "nothing half-written is queued";
    // Any other refusal still says the table's own words.
    sql("PRAGMA max_page_count = 1073741823");
    sql("ALTER TABLE notes RENAME TO notes_away");
    EXPECT_FALSE(test::run(m_store->add("n3", "Bilal")));
    EXPECT_EQ(m_store->lastOutcome().reason, "not kept");
    sql("ALTER TABLE notes_away RENAME TO notes");
    ASSERT_TRUE(test::run(m_store->add("n2", QString(20000, QLatin1Char('x')))));
    EXPECT_EQ(scalar("SELECT text FROM notes WHERE id = 'n1'"), "Ali's khata") << "what was kept before stays";
}

TEST_F(RecordStoreTest, ATableSaysOnlyWhatDiffersFromTheStandard)
{
    RecordTable plain = noteTable();
    plain.addRefused.clear();
    plain.editRefused.clear();
    plain.removeRefused.clear();
    plain.editStoresWhole = true;
    NoteStore store(context(), plain);
    test::run(store.load());

    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
    EXPECT_FALSE(test::run(store.add("n2", "Bilal")));
    EXPECT_EQ(store.lastOutcome().reason, NoteStore::kAddRefused);
    EXPECT_FALSE(test::run(store.remove("n1")));
    EXPECT_EQ(store.lastOutcome().reason, "Permission denied: This device does not have Delete permission.");
    DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});

    // An edit that stores the record whole makes the one this PC lacks; the list shows what it
    // held, as for any edit of a record it does not list.
    ASSERT_TRUE(test::run(store.edit("n7", "Khalid's khata")));
    EXPECT_EQ(scalar("SELECT text || '|' || _sync_status FROM notes WHERE id = 'n7'"), "Khalid's khata|pending_create");
    EXPECT_EQ(scalar("SELECT operation FROM _sync_queue WHERE record_id = 'n7'"), "insert");
    EXPECT_FALSE(store.record("n7"));
}

// A book of 200,000 rows takes seconds to merge: the load merges the backend's rows on the
// database worker, as the sync engine's pull does, and the GUI thread only reads them back.
TEST_F(RecordStoreTest, ALoadMergesTheBackendsRowsOffTheGuiThread)
{
    test::LoopbackHttpServer server;
    const QString business = test::run(BusinessService::instance().getActiveBusinessId());
    const QJsonObject row{{"id", "n2"}, {"business_id", business}, {"text", "Bilal's khata"}};
    server.replies = {{200, QJsonDocument(QJsonArray{row}).toJson(QJsonDocument::Compact)}};
    auto mergedOn = std::make_shared<QThread*>(nullptr);
    TableSpec notes = TableSpecs::of(QStringLiteral("notes"));
    notes.name = QStringLiteral("notes");
    notes.afterMerge = [mergedOn](SqliteConnection&, const QString&, const QJsonArray&) -> TableSpec::AfterPullStep {
        *mergedOn = QThread::currentThread();
        return {};
    };
    TableSpecs::add(notes);
    test::run(BackendClient::instance().initialize(BuildSettings{server.url(), QStringLiteral("pk-test")}));
    test::fakeConnectivity().set(true);

    test::run(m_store->load());
    TableSpecs::add(TableSpec{.name = QStringLiteral("notes")});
    EXPECT_EQ(texts(), (QStringList{"Ali's khata", "Bilal's khata"}));
    ASSERT_EQ(server.requests.size(), 1);
    ASSERT_NE(*mergedOn, nullptr) << "the rows were not merged";
    EXPECT_NE(*mergedOn, QThread::currentThread()) << "the rows were merged on the GUI thread";
}

} // namespace
} // namespace tv
