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
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QSemaphore>
#include <QtCore/QSet>
#include <QtCore/QThread>

#include <atomic>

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

    // Where the load's rows were made records, and a point of the read where it waits until the
    // test lets it go on (the row count at which it stops), to act while it reads.
    struct ReadWatch {
        QMutex mutex;
        QSet<QThread*> threads;
        int holdAt = 0;
        QSemaphore goOn;
        std::atomic<int> rows{0};
    };
    std::shared_ptr<ReadWatch> watch = std::make_shared<ReadWatch>();

protected:
    QCoro::Task<LocalReading> localReading(QString business) override
    {
        QCoro::Task<LocalReading> preparing = RecordStore::localReading(std::move(business));
        LocalReading reading = co_await preparing;
        reading.read = [read = reading.read, watch = watch](const QVariantMap& row, QString* error) {
            {
                QMutexLocker lock(&watch->mutex);
                watch->threads.insert(QThread::currentThread());
            }
            if (++watch->rows == watch->holdAt)
                watch->goOn.acquire();
            return read(row, error);
        };
        co_return reading;
    }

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
    notes.afterMerge = [mergedOn](SqliteConnection&, const QString&, const QJsonArray&, const QStringList&) -> TableSpec::AfterPullStep {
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

// A book of thousands of rows: the load reads it on the database worker in growing blocks, and
// the screens see it grow, honestly marked as not loaded until the whole list is there.
class RecordStoreBlockLoadTest : public RecordStoreTest {
protected:
    static constexpr int kRows = 3000;
    void SetUp() override
    {
        RecordStoreTest::SetUp();
        // Stored in another order than the list's (by text).
        sql("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 3000) "
            "INSERT INTO notes (id, business_id, text) SELECT 'b' || i, (SELECT business_id FROM notes WHERE id = 'n1'), "
            "printf('row %05d', (i * 7919) % 3001) FROM k");
        store = std::make_unique<NoteStore>(context());
        store->setLoadBlocks({.first = 50, .growth = 4});
        QObject::connect(store.get(), &Notifier::changed, [this] {
            published.push_back({ids(store->state().listOrEmpty()), store->state().loaded()});
        });
    }
    void TearDown() override
    {
        // A read still held is let go, so the worker never waits past the test.
        store->watch->goOn.release(100);
        store.reset();
        RecordStoreTest::TearDown();
    }
    static QStringList ids(const QList<Note>& list)
    {
        QStringList out;
        for (const Note& n : list)
            out << n.id;
        return out;
    }
    // The business's live rows as the table lists them, read straight from it.
    static QStringList storedIds()
    {
        QStringList out;
        for (const QVariantMap& row : OfflineDatabase::instance().connection().query(
                 "SELECT id FROM notes WHERE _sync_status IS NULL OR _sync_status != 'pending_delete' ORDER BY text"))
            out << row.value("id").toString();
        return out;
    }
    // Starts the load and returns once it has shown its first block, its read held at holdAt.
    QCoro::Task<> loadUntilFirstBlock(int holdAt)
    {
        store->watch->holdAt = holdAt;
        QCoro::Task<> loading = store->load();
        EXPECT_TRUE(test::waitUntil([this] { return !published.empty(); })) << "no block was shown";
        return loading;
    }

    struct Published {
        QStringList ids;
        bool loaded;
    };
    std::unique_ptr<NoteStore> store;
    std::vector<Published> published;
};

TEST_F(RecordStoreBlockLoadTest, PublishesTheTablesRecordsInItsOrderInAFewGrowingBlocks)
{
    test::run(store->load());
    const QStringList direct = storedIds();
    ASSERT_EQ(direct.size(), kRows + 1);
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published.back().ids, direct) << "the whole list is the table's, in its order";
    EXPECT_TRUE(published.back().loaded);
    // 50, 200, 800 rows, then all of them: a first screenful early, and few publishes after it.
    std::vector<qsizetype> sizes;
    for (const Published& p : published)
        sizes.push_back(p.ids.size());
    EXPECT_EQ(sizes, (std::vector<qsizetype>{50, 200, 800, kRows + 1}));
    for (std::size_t i = 0; i + 1 < published.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(published[i].loaded) << "a list still being read is not the loaded list";
        EXPECT_EQ(published[i].ids, direct.first(published[i].ids.size())) << "each block is the start of the list";
    }
    EXPECT_FALSE(store->watch->threads.contains(QThread::currentThread())) << "rows were made records on the GUI thread";
    EXPECT_FALSE(store->watch->threads.isEmpty());

    // A reload of a loaded list replaces it once, never with a shorter list first.
    published.clear();
    test::run(store->load());
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published.back().ids, direct);
}

TEST_F(RecordStoreBlockLoadTest, AWriteMadeWhileTheLoadReadsIsNotLost)
{
    QCoro::Task<> loading = loadUntilFirstBlock(100);
    EXPECT_FALSE(published.back().loaded);
    // b5 ("row 00582") and b7 ("row 01415") lie in blocks not read yet, n1 in the first.
    ASSERT_TRUE(test::run(store->add("new", "row 99999 added")));
    ASSERT_TRUE(test::run(store->edit("b5", "row 02999 edited")));
    ASSERT_TRUE(test::run(store->remove("b7")));
    ASSERT_TRUE(test::run(store->edit("n1", "Ali's khata, page 2")));
    EXPECT_FALSE(store->state().loaded()) << "a write does not make the list so far the loaded one";
    EXPECT_TRUE(ids(store->state().listOrEmpty()).contains("new"));
    const std::size_t beforeRelease = published.size();
    store->watch->goOn.release();
    test::run(std::move(loading));
    ASSERT_GT(published.size(), beforeRelease);
    for (std::size_t i = beforeRelease; i < published.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(published[i].ids.contains("new")) << "a block read before the write hid the new record";
        EXPECT_FALSE(published[i].ids.contains("b7")) << "a block read before the delete brought it back";
    }
    EXPECT_TRUE(published.back().loaded);
    const auto edited = store->record("b5");
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->text, "row 02999 edited") << "the older row the read began with won";
    EXPECT_EQ(store->record("n1")->text, "Ali's khata, page 2");
    // The list is what the table now holds, but for the new record's place (first until the next load orders it).
    QStringList whole = ids(store->state().listOrEmpty());
    QStringList stored = storedIds();
    whole.removeOne("new");
    stored.removeOne("new");
    EXPECT_EQ(whole.size(), kRows);
    EXPECT_EQ(QSet<QString>(whole.begin(), whole.end()), QSet<QString>(stored.begin(), stored.end()));
}

TEST_F(RecordStoreBlockLoadTest, ABusinessSwitchDuringTheLoadPublishesNothingStale)
{
    QCoro::Task<> loading = loadUntilFirstBlock(100);
    store->resetState();
    const std::size_t afterReset = published.size();
    store->watch->goOn.release();
    test::run(std::move(loading));
    test::settle();
    EXPECT_EQ(published.size(), afterReset) << "the old business's rows were published after the switch";
    EXPECT_TRUE(store->state().listOrEmpty().isEmpty());
    EXPECT_FALSE(store->state().loaded());
}

// A note that reads itself from a row's cells, counting its copies and its reads from maps.
struct CellNote {
    QString id;
    QString text;
    static inline int copies = 0;
    static inline std::atomic<int> mapReads{0};

    CellNote() = default;
    CellNote(QString id, QString text) : id(std::move(id)), text(std::move(text)) {}
    CellNote(const CellNote& other) : id(other.id), text(other.text) { ++copies; }
    CellNote& operator=(const CellNote& other)
    {
        id = other.id;
        text = other.text;
        ++copies;
        return *this;
    }
    CellNote(CellNote&&) noexcept = default;
    CellNote& operator=(CellNote&&) noexcept = default;

    enum Column { kId, kText };
    static QList<QByteArray> cellColumns() { return {"id", "text"}; }
    static std::optional<CellNote> fromCells(const SqliteCells& cells, const CellColumns& at, QString* error)
    {
        const std::optional<QString> text = cells.text(at[kText]);
        if (!text || text->isEmpty()) {
            *error = QStringLiteral("no text");
            return std::nullopt;
        }
        return CellNote(cells.text(at[kId]).value_or(QString()), *text);
    }
    static std::optional<CellNote> fromRow(const QVariantMap& row, QString* error)
    {
        ++mapReads;
        const std::optional<Note> note = Note::fromRow(row, error);
        return note ? std::optional<CellNote>(CellNote(note->id, note->text)) : std::nullopt;
    }
};

class CellNoteStore : public RecordStore<CellNote> {
public:
    explicit CellNoteStore(AppContext& context) : RecordStore(context, noteTable()) {}
    QCoro::Task<bool> add(QString id, QString text)
    {
        MakeRow make = [id, text](QString business) -> QCoro::Task<NewRow> { co_return NewRow{id, QVariantMap{{"business_id", business}, {"text", text}}}; };
        co_return co_await addRecord(std::move(make));
    }
    QCoro::Task<bool> edit(QString id, QString text)
    {
        MakeChanges changes = [text](QString, std::optional<CellNote>) -> QCoro::Task<QVariantMap> { co_return QVariantMap{{"text", text}}; };
        co_return co_await editRecord(std::move(id), std::move(changes));
    }
    QCoro::Task<bool> remove(QString id) { return removeRecord(std::move(id)); }
};

// A record that reads itself from cells is loaded and read back without a map of any row; adding,
// editing or deleting one record changes the list in place, copying none of the thousands
// around it, and each record is then found where it now stands.
TEST_F(RecordStoreBlockLoadTest, ARecordReadFromCellsNeedsNoMapsAndOneChangeCopiesNoList)
{
    sql("INSERT INTO notes (id, business_id, text) SELECT 'bad', business_id, '' FROM notes WHERE id = 'n1'");
    CellNoteStore cells(context());
    CellNote::mapReads = 0;
    test::run(cells.load());
    QStringList listed;
    for (const CellNote& n : cells.state().listOrEmpty())
        listed << n.id;
    EXPECT_EQ(listed, storedIds().filter(QRegularExpression("^(?!bad$)"))) << "the table's records in its order, the unreadable row left out";
    ASSERT_EQ(listed.size(), kRows + 1);

    CellNote::copies = 0;
    ASSERT_TRUE(test::run(cells.add("new", "row 99999 added")));
    ASSERT_TRUE(test::run(cells.edit("b5", "row 02999 edited")));
    ASSERT_TRUE(test::run(cells.remove("b7")));
    EXPECT_LT(CellNote::copies, 50) << "a change of one record copied the list";
    EXPECT_EQ(CellNote::mapReads, 0) << "rows were read as maps";

    const QList<CellNote> after = cells.state().listOrEmpty();
    ASSERT_EQ(after.size(), kRows + 1);
    EXPECT_EQ(after.last().id, "new");
    EXPECT_EQ(cells.record("new")->text, "row 99999 added");
    EXPECT_EQ(cells.record("b5")->text, "row 02999 edited");
    EXPECT_FALSE(cells.record("b7").has_value());
    EXPECT_FALSE(cells.record("bad").has_value());
    // Every record is found where the list now holds it, those behind the deleted one too.
    for (qsizetype i = 0; i < after.size(); i += 97) {
        SCOPED_TRACE(after.at(i).id.toStdString());
        ASSERT_TRUE(cells.record(after.at(i).id).has_value());
        EXPECT_EQ(cells.record(after.at(i).id)->text, after.at(i).text);
    }
}

} // namespace
} // namespace tv
