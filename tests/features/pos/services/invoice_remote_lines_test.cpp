// The backend's lines stored locally: they replace the synced local copies, leave the local lines
// their bill no longer has, and never touch a line with a change waiting (or waiting when the
// backend was asked) or the lines of a bill the backend has not got yet.
#include "features/pos/services/invoice_remote_lines.h"

#include "features/pos/data/pulled_invoices.h"

#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_queue.h"
#include "core/offline/table_description.h"
#include "core/services/business_service.h"
#include "support/fake_plugins.h"
#include "support/qt_text_printer.h"
#include "support/step_count.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tv {
namespace {

const QString kLinesShop = QStringLiteral("f1000000-0000-4000-8000-0000000000f1");

class InvoiceRemoteLinesTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        test::run(BusinessService::instance().setActiveBusinessId(kLinesShop));
    }
    void TearDown() override
    {
        test::fakeConnectivity().set(true);
        AppTest::TearDown();
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    // A line as a pull left it: stored and synced.
    static void syncedLine(const QString& id, const QString& bill, const QString& name)
    {
        db().run("INSERT INTO invoice_items (id, invoice_id, product_name, quantity, unit_price, total_price, _sync_status) "
                 "VALUES (?, ?, ?, 1, 10, 10, 'synced')",
                 {id, bill, name});
    }
    static QJsonObject remoteLine(const QString& id, const QString& name)
    {
        return QJsonObject{{"id", id}, {"product_name", name}, {"quantity", 2}, {"unit_price", 10}, {"total_price", 20},
                           {"products", QJsonObject{{"name", "nested"}}}};
    }
    static QString nameOf(const QString& id)
    {
        const QVariant v = db().scalar("SELECT product_name FROM invoice_items WHERE id = ?", {id});
        return v.isValid() ? v.toString() : QStringLiteral("(gone)");
    }
};

TEST_F(InvoiceRemoteLinesTest, TheBackendsLinesReplaceTheSyncedOnesAndPendingChangesStay)
{
    syncedLine("l-kept", "b-1", "Old");
    syncedLine("l-dropped", "b-1", "Dropped on the backend");
    syncedLine("l-unsent-bill", "b-local", "Sold offline");
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(
        "invoice_items", "l-waiting", {{"invoice_id", "b-1"}, {"product_name", "Mine"}, {"quantity", 1.0}, {"unit_price", 5.0}, {"total_price", 5.0}})));
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(
        "invoice_items", "l-edited", {{"invoice_id", "b-1"}, {"product_name", "Edited here"}, {"quantity", 1.0}, {"unit_price", 5.0}, {"total_price", 5.0}})));

    const QJsonArray answer{
        QJsonObject{{"id", "b-1"}, {"invoice_items", QJsonArray{remoteLine("l-kept", "New"), remoteLine("l-edited", "Theirs"), remoteLine("l-new", "Fresh")}}},
        QJsonObject{{"id", "b-2"}, {"invoice_items", QJsonArray{}}},
    };
    const MergeOutcome merged = invoice_remote_lines::store(db(), answer);

    struct Case {
        const char* line;
        const char* name;
    };
    const Case cases[] = {
        {"l-kept", "New"},
        {"l-new", "Fresh"},
        {"l-edited", "Edited here"},
        {"l-waiting", "Mine"},
        {"l-dropped", "(gone)"},
        {"l-unsent-bill", "Sold offline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(nameOf(c.line), c.name);
    }
    EXPECT_EQ(merged.stored, 2);
    EXPECT_EQ(merged.kept, 1);
    EXPECT_EQ(db().scalar("SELECT invoice_id FROM invoice_items WHERE id = 'l-new'").toString(), "b-1");
    EXPECT_EQ(db().scalar("SELECT _sync_status FROM invoice_items WHERE id = 'l-new'").toString(), "synced");
    EXPECT_EQ(db().scalar("SELECT quantity FROM invoice_items WHERE id = 'l-kept'").toDouble(), 2.0);
}

// A line still waiting to be sent when the backend was asked may reach it after the answer was
// made; its push settling meanwhile must not make its absence from that answer a removal.
TEST_F(InvoiceRemoteLinesTest, ALineSentWhileTheAnswerWasOnItsWayStays)
{
    syncedLine("l-old", "b-1", "Settled before");
    syncedLine("l-gone", "b-1", "Dropped on the backend");
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(
        "invoice_items", "l-in-flight", {{"invoice_id", "b-1"}, {"product_name", "Sold here"}, {"quantity", 1.0}, {"unit_price", 5.0}, {"total_price", 5.0}})));
    const QString waiting = invoice_remote_lines::waitingLines(db());
    // The push lands and is settled before the answer, made without the line, is stored.
    db().run("DELETE FROM _sync_queue WHERE table_name = 'invoice_items'");
    db().run("UPDATE invoice_items SET _sync_status = 'synced' WHERE id = 'l-in-flight'");
    const QJsonArray answer{QJsonObject{{"id", "b-1"}, {"invoice_items", QJsonArray{remoteLine("l-old", "Settled before")}}}};
    invoice_remote_lines::store(db(), answer, waiting);

    EXPECT_EQ(nameOf("l-in-flight"), "Sold here");
    EXPECT_EQ(nameOf("l-old"), "Settled before");
    EXPECT_EQ(nameOf("l-gone"), "(gone)") << "a line settled before the question and missing from its answer leaves";
}

// The lines waiting to be sent are those marked pending and those with a queue entry, found without
// reading the book's synced lines (a big shop holds hundreds of thousands).
TEST_F(InvoiceRemoteLinesTest, TheLinesWaitingAreFoundWithoutReadingTheSyncedOnes)
{
    struct Case {
        const char* line;
        const char* status; // nullptr: none
        bool queued;
        bool waiting;
    };
    const Case cases[] = {
        {"l-synced", "synced", false, false},         {"l-unmarked", nullptr, false, false},
        {"l-created", "pending_create", false, true}, {"l-updated", "pending_update", false, true},
        {"l-deleted", "pending_delete", false, true}, {"l-queued", "synced", true, true},
    };
    constexpr int kSyncedLines = 5000;
    db().run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
             "INSERT INTO invoice_items (id, invoice_id, product_name, quantity, unit_price, total_price, _sync_status) "
             "SELECT 'old-' || i, 'b-old', 'Sold long ago', 1, 10, 10, 'synced' FROM n",
             {kSyncedLines});
    for (const Case& c : cases) {
        db().run("INSERT INTO invoice_items (id, invoice_id, product_name, quantity, unit_price, total_price, _sync_status) "
                 "VALUES (?, 'b-1', 'x', 1, 1, 1, ?)",
                 {c.line, c.status ? QVariant(QString::fromLatin1(c.status)) : QVariant()});
        if (c.queued)
            SyncQueue::instance().enqueue(SyncOperation::update, c.line, "invoice_items", QVariantMap{{"quantity", 2}});
    }
    QString text;
    {
        const test::StepCount count(db());
        text = invoice_remote_lines::waitingLines(db());
        EXPECT_LT(count.steps(), kSyncedLines) << "the synced lines were read";
    }
    const QJsonArray waiting = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(waiting.contains(QString::fromLatin1(c.line)), c.waiting);
    }
    EXPECT_EQ(waiting.size(), 4) << "each line once";
}

// Bills pulled again while the file holds their older lines are marked with the bills, so a quit
// before their lines are fetched again still fetches them at the next start; a bill with no line
// is found without a mark, and the merge of a bill's lines unmarks it.
TEST_F(InvoiceRemoteLinesTest, PulledBillsAwaitTheirLinesAcrossARestart)
{
    syncedLine("l-old", "b-held", "Old");
    const auto bill = [](const char* id) { return QJsonObject{{"id", id}, {"business_id", kLinesShop}, {"invoice_number", id}, {"total_amount", 10}, {"status", "completed"}}; };
    const MergeOutcome pulled =
        mergeRemoteRows(db(), remoteRowsFor(context(), TableSpecs::of("invoices"), QJsonArray{bill("b-held"), bill("b-bare")}, kLinesShop, false));
    ASSERT_EQ(pulled.stored, 2);
    EXPECT_EQ(db().scalar("SELECT group_concat(invoice_id) FROM _bills_awaiting_lines").toString(), "b-held") << "only the bill holding lines";

    // What the next start asks lines for (no in-memory list survives it).
    struct Case {
        const char* name;
        const char* business;
        int limit;
        QStringList bills;
    };
    const Case cases[] = {
        {"the marked bill, then the one with no line", "f1000000-0000-4000-8000-0000000000f1", 10, {"b-held", "b-bare"}},
        {"the marked bill first within the limit", "f1000000-0000-4000-8000-0000000000f1", 1, {"b-held"}},
        {"none of another business", "f1000000-0000-4000-8000-0000000000f2", 10, {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(pulled_invoices::awaiting(db(), k.business, k.limit), k.bills) << k.name;

    invoice_remote_lines::store(db(), QJsonArray{QJsonObject{{"id", "b-held"}, {"invoice_items", QJsonArray{remoteLine("l-new", "New")}}}});
    EXPECT_EQ(nameOf("l-new"), "New");
    EXPECT_EQ(pulled_invoices::awaiting(db(), kLinesShop, 10), QStringList{"b-bare"}) << "its lines are stored";
}

} // namespace
} // namespace tv
