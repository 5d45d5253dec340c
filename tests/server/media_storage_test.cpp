// Pictures and attachments through the real backend's storage: upload, read back, remove.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/services/attachment_storage.h"
#include "core/services/entity_media_service.h"
#include "core/services/preferences.h"
#include "server_fixture.h"
#include "support/backend_app_test.h"
#include "support/test_app.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

namespace tv {
namespace {

using test::BackendHarness;

// Connects the app's client to the real backend and signs in a new user before each test, since
// uploads and deletes are made on behalf of an account. The tests then go through the app's media
// services and check the outcome by plain HTTP or by reading back.
class MediaStorageTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        // Without a harness there is no backend to connect to, so the set-up ends here.
        if (!harness)
            return;
        connectClient();
        signInByCode(uniqueEmail("ali"));
    }
};

// A picture in one flat colour; the tests look at its size only. The buffer writes straight into
// the returned array.
QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

TEST_F(MediaStorageTest, PictureUploadReadAndDelete)
{
    auto& media = EntityMediaService::instance();
    const auto first = test::run(media.uploadCompressedImage("c1", MediaKind::customer, png(400, 300)));
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->startsWith(harness->baseUrl() + "/storage/v1/object/public/attachments/tv_media/customers/c1_")) << first->toStdString();

    // Another view with nothing cached downloads it.
    media.clearAllMemoryCaches();
    // The picture is also kept in the preferences under the hash of its URL. Both copies must go,
    // or the bytes could come from this device and prove nothing about the download.
    context().preferences().remove("tv_m_b64_" + EntityMediaService::urlHash(*first));
    const auto bytes = test::run(media.resolveBytes(*first));
    ASSERT_TRUE(bytes);
    // The longer side is brought down to 220 before the upload: 400 by 300 becomes 220 by 300 *
    // 220 / 400 = 165.
    EXPECT_EQ(QImage::fromData(*bytes).size(), QSize(220, 165));

    // A new picture removes the previous object of this service.
    const auto second = test::run(media.uploadCompressedImage("c1", MediaKind::customer, png(100, 100), {}, *first));
    ASSERT_TRUE(second);
    EXPECT_EQ(test::httpCall("GET", *first).status == 200, false);
    EXPECT_EQ(test::httpCall("GET", *second).status, 200);
    test::run(media.deleteEntityMedia(*second, "c1", MediaKind::customer));
    EXPECT_NE(test::httpCall("GET", *second).status, 200);
}

TEST_F(MediaStorageTest, AttachmentUploadReadAndDelete)
{
    // The blank in the name is there to show that the stored name has it replaced: "bill 7.jpg"
    // ends as "_bill_7.jpg".
    const QString url = test::run(AttachmentStorage::uploadAttachmentBytes("bill 7.jpg", png(300, 300)));
    ASSERT_TRUE(url.startsWith(harness->baseUrl() + "/storage/v1/object/public/attachments/tv_media/attachments/")) << url.toStdString();
    ASSERT_TRUE(url.endsWith("_bill_7.jpg"));
    const auto bytes = test::run(AttachmentStorage::readAttachment(url));
    ASSERT_TRUE(bytes);
    // The same limit of 220 applies to attachments that are pictures.
    EXPECT_EQ(QImage::fromData(*bytes).size(), QSize(220, 220));
    test::run(AttachmentStorage::deleteAttachment(url));
    // The result is empty once the object is gone, which also shows that no local copy answers in
    // its place.
    EXPECT_FALSE(test::run(AttachmentStorage::readAttachment(url)));
}

} // namespace
} // namespace tv
