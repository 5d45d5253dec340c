// A bill file picked while the shop was offline: kept in the entry (cash or expense) on the
// counter, uploaded when the backend answers again and only then sent with the entry, so the other counter receives the
// entry with its file and never without it.
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/offline/sync_queue.h"
#include "core/services/attachment_storage.h"
#include "core/services/entity_media_service.h"
#include "features/cashbook/services/cash_attachment_uploads.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "core/utils/async.h"
#include "support/held_worker.h"
#include "support/two_counter_test.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include <functional>
#include <future>
#include <memory>

namespace tv {
namespace {

class CashAttachmentUploadTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("billfile", "Bill Files");
    }
    static QByteArray photo()
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(0x1B, 0x7A, 0x3A));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
};

// A cash entry's file and an expense entry's, each through its own store and table.
TEST_F(CashAttachmentUploadTest, AFileKeptOfflineIsUploadedBeforeItsEntryIsSent)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    struct Row {
        const char* table;
        const char* id;
        std::function<bool(const QString& id, const QString& kept)> add;
    };
    const Row rows[] = {
        {"cash_entries", "3d6f1a2b-7c4e-4b8a-9e5d-1f2a3b4c5d6e",
         [](const QString& id, const QString& kept) {
             return test::run(cashEntryProvider().addCashEntry(
                 {.category = "Purchase", .direction = CashDirection::cashOut, .amount = Money::fromRupees(75), .id = id, .attachmentUrl = kept}));
         }},
        {"expense_entries", "",
         [](const QString&, const QString& kept) {
             ExpenseAccountNotifier& accounts = expenseAccountsProvider(AppContext::current().scope());
             if (!test::run(accounts.addAccount("Rent", std::nullopt)) || accounts.state().listOrEmpty().isEmpty())
                 return false;
             return test::run(expenseEntriesProvider().addEntry(accounts.state().listOrEmpty().first().id, QString("Rent"),
                                                                QString("May [Type:cash_out]"), QDateTime(QDate(2026, 5, 2), QTime(9, 0)),
                                                                Money::fromRupees(75), std::nullopt, kept));
         }},
    };
    openCounterB();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.table);
        const QByteArray table = row.table;
        goOnline(false);
        counterA->makeCurrent();
        const QString kept = media_paths::dataUri("image/png", photo());
        ASSERT_TRUE(row.add(row.id, kept));
        const QString id = *row.id ? QString(row.id)
                                   : OfflineDatabase::instance().connection().scalar("SELECT id FROM " + table + " WHERE attachment_url = ?", {kept}).toString();
        ASSERT_FALSE(id.isEmpty());
        EXPECT_EQ(harness->sql("SELECT count(*) FROM " + QString(table) + " WHERE id = '" + id + "'"), "0");

        goOnline(true);
        counterA->makeCurrent();
        pushHere();
        const QString sent = harness->sql("SELECT coalesce(attachment_url, '<null>') FROM " + QString(table) + " WHERE id = '" + id + "'");
        EXPECT_TRUE(sent.contains("/storage/v1/object/public/attachments/tv_media/attachments/")) << sent.toStdString();
        const QString here = OfflineDatabase::instance().connection().scalar("SELECT attachment_url FROM " + table + " WHERE id = ?", {id}).toString();
        EXPECT_EQ(here, sent) << "the counter keeps the address it sent";
        const auto uploaded = test::run(AttachmentStorage::readAttachment(sent));
        ASSERT_TRUE(uploaded.has_value());
        EXPECT_FALSE(uploaded->isEmpty());

        counterB->makeCurrent();
        test::run(SyncEngine::instance().syncAll(true));
        ASSERT_TRUE(test::waitUntil([&] {
            return OfflineDatabase::instance().connection().scalar("SELECT attachment_url FROM " + table + " WHERE id = ?", {id}).toString() == sent;
        }));
    }
}

// The user changed the entry while its file was on the way up: the edit stands, the uploaded copy
// is nobody's, and the entry waits for its new file.
TEST_F(CashAttachmentUploadTest, AnEntryChangedWhileItsFileUploadsKeepsTheChange)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    openCounterB();
    goOnline(false);
    counterA->makeCurrent();
    const QString id = "5e7f2b3c-8d4a-4c9b-8f6e-2a3b4c5d6e7f";
    const QString kept = media_paths::dataUri("image/png", photo());
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry(
        {.category = "Purchase", .direction = CashDirection::cashOut, .amount = Money::fromRupees(75), .id = id, .attachmentUrl = kept})));
    goOnline(true);
    counterA->makeCurrent();
    SqliteConnection& c = OfflineDatabase::instance().connection();
    // The upload reads the entry on the database worker; the edit is the worker's next job, done
    // before this thread lets the upload go on.
    QCoro::Task<CashAttachmentUploads::Outcome> uploading = context().service<CashAttachmentUploads>().upload(id);
    const QString replaced = media_paths::dataUri("image/png", photo() + QByteArray(16, 'x'));
    auto edited = std::make_shared<std::promise<void>>();
    std::future<void> editDone = edited->get_future();
    std::function<int(SqliteConnection&)> edit = [edited, replaced, id](SqliteConnection& w) {
        w.run("UPDATE cash_entries SET amount = 500, attachment_url = ? WHERE id = ?", {replaced, id});
        edited->set_value();
        return 0;
    };
    startDetached(DatabaseWorker::run(OfflineDatabase::instance(), std::move(edit)));
    editDone.wait();
    EXPECT_EQ(test::run(std::move(uploading)), CashAttachmentUploads::Outcome::failed);
    EXPECT_EQ(c.scalar("SELECT attachment_url FROM cash_entries WHERE id = ?", {id}).toString(), replaced);
    EXPECT_EQ(c.scalar("SELECT amount FROM cash_entries WHERE id = ?", {id}).toDouble(), 500.0);
    EXPECT_TRUE(CashAttachmentUploads::keptHere(c, id)) << "the new file waits for its own upload";
}

// An edit that gives the entry a file only this PC holds lands after its waiting change was cut
// into a run but before the run is claimed (the claim waits for the database worker while the run
// before it is on its way): the change waits for the file instead of going without it and
// leaving the row marked as sent.
TEST_F(CashAttachmentUploadTest, AFileAddedWhileItsChangeWaitsToBeClaimedIsUploadedFirst)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    counterA->makeCurrent();
    const QString id = "6f8a3c4d-9e5b-4dac-8a7f-3b4c5d6e7f80";
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry(
        {.category = "Purchase", .direction = CashDirection::cashOut, .amount = Money::fromRupees(75), .id = id})));
    pushHere();
    const QString other = "7a9b4d5e-0f6c-4ebd-9b8a-4c5d6e7f8091";
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry(
        {.category = "Sales", .direction = CashDirection::cashIn, .amount = Money::fromRupees(20), .id = other})));
    pushHere();
    // Two changes alone in the queue: a delete that goes first, so that the edit's run is claimed
    // on the worker while the delete is on its way.
    SqliteConnection& c = OfflineDatabase::instance().connection();
    c.run("UPDATE cash_entries SET _sync_status = 'pending_delete' WHERE id = ?", {other});
    SyncQueue::instance().enqueue(SyncOperation::remove, other, "cash_entries");
    c.run("UPDATE cash_entries SET amount = 80, _sync_status = 'pending_update' WHERE id = ?", {id});
    SyncQueue::instance().enqueue(SyncOperation::update, id, "cash_entries", QVariantMap{{"id", id}, {"amount", 80.0}});

    auto held = std::make_unique<test::HeldWorker>(OfflineDatabase::instance());
    startDetached(SyncEngine::instance().pushPendingChanges());
    ASSERT_TRUE(test::waitUntil([&] { return c.scalar("SELECT count(*) FROM _sync_queue WHERE status = 'processing'").toInt() > 0; }));
    const QString kept = media_paths::dataUri("image/png", photo());
    c.run("UPDATE cash_entries SET attachment_url = ? WHERE id = ?", {kept, id});
    c.run("UPDATE _sync_queue SET payload = json_set(payload, '$.attachment_url', ?) WHERE table_name = 'cash_entries' AND record_id = ? "
          "AND status IN ('pending', 'failed')",
          {kept, id});
    held.reset();

    pushHere();
    const QString sent = harness->sql("SELECT coalesce(attachment_url, '<null>') FROM cash_entries WHERE id = '" + id + "'");
    EXPECT_TRUE(sent.contains("/storage/v1/object/public/attachments/tv_media/attachments/")) << sent.toStdString();
    EXPECT_EQ(harness->sql("SELECT amount FROM cash_entries WHERE id = '" + id + "'").toDouble(), 80.0);
    EXPECT_EQ(c.scalar("SELECT attachment_url FROM cash_entries WHERE id = ?", {id}).toString(), sent);
}

// A backend that takes no file of this size: the entry stays on this PC with its file, the user
// hears of it once however many entries wait, and no retry follows at once.
class CashAttachmentRefusedTest : public CashAttachmentUploadTest {
protected:
    void SetUp() override
    {
        CashAttachmentUploadTest::SetUp();
        if (!harness)
            return;
        QString why;
        ASSERT_TRUE(harness->restartServer({"--storage-upload-limit", "1K"}, &why)) << why.toStdString();
    }
    void TearDown() override
    {
        if (harness) {
            QString why;
            EXPECT_TRUE(harness->restartServer({}, &why)) << why.toStdString();
        }
        CashAttachmentUploadTest::TearDown();
    }
};

TEST_F(CashAttachmentRefusedTest, ARefusedFileKeepsItsEntryHereAndIsToldOnce)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    openCounterB();
    goOnline(false);
    counterA->makeCurrent();
    const QString kept = media_paths::dataUri("application/pdf", "%PDF-1.4\n" + QByteArray(4096, 'x'));
    const QStringList ids{"8b0c5e6f-1a7d-4fce-8c9b-5d6e7f8091a2", "9c1d6f7a-2b8e-40df-9dac-6e7f8091a2b3"};
    for (const QString& id : ids)
        ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry(
            {.category = "Purchase", .direction = CashDirection::cashOut, .amount = Money::fromRupees(75), .id = id, .attachmentUrl = kept})));
    goOnline(true);
    counterA->makeCurrent();
    auto& uploads = context().service<CashAttachmentUploads>();
    int told = 0;
    QObject listening;
    QObject::connect(&uploads, &CashAttachmentUploads::fileRefused, &listening, [&told] { ++told; });
    EXPECT_EQ(test::run(uploads.upload(ids[0])), CashAttachmentUploads::Outcome::refused);

    test::run(SyncEngine::instance().pushPendingChanges());
    ASSERT_TRUE(test::waitUntil([&] { return told > 0 && !uploads.uploading(); }));
    EXPECT_EQ(told, 1) << "both refused, told once";
    // Asked again at once: nothing goes up, nothing is told.
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_FALSE(uploads.uploading());
    test::settle();
    EXPECT_EQ(told, 1);
    SqliteConnection& c = OfflineDatabase::instance().connection();
    for (const QString& id : ids) {
        EXPECT_EQ(c.scalar("SELECT attachment_url FROM cash_entries WHERE id = ?", {id}).toString(), kept) << "the file stays";
        EXPECT_EQ(harness->sql("SELECT count(*) FROM cash_entries WHERE id = '" + id + "'"), "0") << "its entry waits";
    }
    EXPECT_GT(SyncEngine::instance().unsyncedCount(), 0);

    // After a restart (the uploads made afresh), the waiting file is tried again and refused
    // again, and the user, told already, is not told a second time.
    CashAttachmentUploads restarted(context());
    int toldAgain = 0;
    QObject::connect(&restarted, &CashAttachmentUploads::fileRefused, &listening, [&toldAgain] { ++toldAgain; });
    restarted.request(ids[1]);
    ASSERT_TRUE(test::waitUntil([&] { return !restarted.uploading(); }));
    EXPECT_EQ(toldAgain, 0);
    EXPECT_EQ(c.scalar("SELECT attachment_url FROM cash_entries WHERE id = ?", {ids[1]}).toString(), kept);
}

} // namespace
} // namespace tv
