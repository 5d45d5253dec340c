// A bill file picked while the shop was offline: kept in the entry on the counter, uploaded when
// the backend answers again and only then sent with the entry, so the other counter receives the
// entry with its file and never without it.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/services/attachment_storage.h"
#include "core/services/entity_media_service.h"
#include "features/cashbook/services/cash_attachment_uploads.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "support/two_counter_test.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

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

TEST_F(CashAttachmentUploadTest, AFileKeptOfflineIsUploadedBeforeItsEntryIsSent)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    openCounterB();
    goOnline(false);
    counterA->makeCurrent();
    const QString id = "3d6f1a2b-7c4e-4b8a-9e5d-1f2a3b4c5d6e";
    const QString kept = media_paths::dataUri("image/png", photo());
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry(
        {.category = "Purchase", .direction = CashDirection::cashOut, .amount = Money::fromRupees(75), .id = id, .attachmentUrl = kept})));
    EXPECT_EQ(harness->sql("SELECT count(*) FROM cash_entries WHERE id = '" + id + "'"), "0");

    goOnline(true);
    counterA->makeCurrent();
    pushHere();
    const QString sent = harness->sql("SELECT coalesce(attachment_url, '<null>') FROM cash_entries WHERE id = '" + id + "'");
    EXPECT_TRUE(sent.contains("/storage/v1/object/public/attachments/tv_media/attachments/")) << sent.toStdString();
    const QString here = OfflineDatabase::instance().connection().scalar("SELECT attachment_url FROM cash_entries WHERE id = ?", {id}).toString();
    EXPECT_EQ(here, sent) << "the counter keeps the address it sent";
    const auto uploaded = test::run(AttachmentStorage::readAttachment(sent));
    ASSERT_TRUE(uploaded.has_value());
    EXPECT_FALSE(uploaded->isEmpty());

    counterB->makeCurrent();
    test::run(SyncEngine::instance().syncAll(true));
    ASSERT_TRUE(test::waitUntil([&] {
        return OfflineDatabase::instance().connection().scalar("SELECT attachment_url FROM cash_entries WHERE id = ?", {id}).toString() == sent;
    }));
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
    // Runs up to the upload's request, which is on its way when the edit lands.
    QCoro::Task<bool> uploading = context().service<CashAttachmentUploads>().upload(id);
    const QString replaced = media_paths::dataUri("image/png", photo() + QByteArray(16, 'x'));
    c.run("UPDATE cash_entries SET amount = 500, attachment_url = ? WHERE id = ?", {replaced, id});
    EXPECT_FALSE(test::run(std::move(uploading)));
    EXPECT_EQ(c.scalar("SELECT attachment_url FROM cash_entries WHERE id = ?", {id}).toString(), replaced);
    EXPECT_EQ(c.scalar("SELECT amount FROM cash_entries WHERE id = ?", {id}).toDouble(), 500.0);
    EXPECT_TRUE(CashAttachmentUploads::keptHere(c, id)) << "the new file waits for its own upload";
}

} // namespace
} // namespace tv
