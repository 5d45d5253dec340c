// The attached bill photo: what each kind of attachment shows (the picture or the fallback), the
// remove button of the editable preview, and the full-screen viewer with its zoom limits.
#include "features/vouchers/services/voucher_attachments.h"
#include "features/vouchers/widgets/voucher_attachment_image.h"
#include "features/vouchers/widgets/voucher_attachment_preview.h"
#include "features/vouchers/widgets/voucher_attachment_viewer.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtGui/QWheelEvent>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

QByteArray photoBytes(const char* format)
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(0x0E, 0xA5, 0xE9));
    QPainter p(&image);
    p.setBrush(QColor(0xF5, 0x9E, 0x0B));
    p.drawEllipse(QPointF(80, 60), 36, 36);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString dataUri(const char* mediaType, const QByteArray& bytes)
{
    return QStringLiteral("data:%1;base64,").arg(QLatin1String(mediaType)) + QString::fromLatin1(bytes.toBase64());
}

VoucherAttachmentViewer* openViewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<VoucherAttachmentViewer*>(w); viewer && viewer->isVisible())
            return viewer;
    return nullptr;
}

void wheel(QWidget* target, int notches)
{
    const QPointF at = QRectF(target->rect()).center();
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

class VoucherAttachmentPreviewTest : public test::ScreenTest {
protected:
    QString write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString kept(const QString& name) { return QDir(voucherAttachmentsDir()).filePath(name); }

    // The preview in a window, once its picture or its fallback is on show.
    std::unique_ptr<QWidget> shown(const QString& attachment, bool editable, VoucherAttachmentPreview** preview)
    {
        auto window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        *preview = new VoucherAttachmentPreview(attachment, editable, window.get());
        column->addWidget(*preview);
        column->addStretch(1);
        window->resize(400, 400);
        window->show();
        EXPECT_TRUE(test::waitUntil([&] { return !(*preview)->image()->isLoading(); }));
        return window;
    }
};

TEST_F(VoucherAttachmentPreviewTest, EachAttachmentShowsItsPictureOrTheFallback)
{
    const QByteArray png = photoBytes("PNG");
    const QByteArray jpeg = photoBytes("JPEG");
    const QString keptJpeg = write(kept(QStringLiteral("bill.jpg")), jpeg);
    const QString outside = write(QDir(home()).filePath(QStringLiteral("elsewhere/bill.jpg")), jpeg);
    struct Case {
        const char* name;
        QString attachment;
        bool picture;
    };
    const Case cases[] = {
        {"data URI of a PNG", dataUri("image/png", png), true},
        {"the same with blanks around", QStringLiteral("  ") + dataUri("image/png", png) + QStringLiteral("\n"), true},
        {"bad Base64", QStringLiteral("data:image/png;base64,%%%not-base64%%%"), false},
        {"other media type carrying a JPEG", dataUri("application/octet-stream", jpeg), true},
        {"plain data URI as a path", QStringLiteral("data:text/plain,receipt"), false},
        {"Base64 of no picture", dataUri("image/png", "Udhaar list"), false},
        {"JPEG kept in the folder", keptJpeg, true},
        {"missing file", kept(QStringLiteral("gone.jpg")), false},
        {"JPEG outside the folder", outside, false},
        {"../ escape", kept(QStringLiteral("../elsewhere/bill.jpg")), false},
        {"over the size cap", write(kept(QStringLiteral("huge.jpg")), QByteArray(kVoucherAttachmentByteLimit + 1, 'x')), false},
        {"web address of another host", QStringLiteral("https://example.invalid/bill.png"), false},
    };
    for (const Case& c : cases) {
        VoucherAttachmentPreview* preview = nullptr;
        auto window = shown(c.attachment, false, &preview);
        EXPECT_EQ(preview->image()->showsFallback(), !c.picture) << c.name;
        if (c.picture)
            EXPECT_EQ(preview->image()->picture().size(), QSize(160, 120)) << c.name;
        EXPECT_EQ(preview->image()->height(), 180) << c.name;
        EXPECT_EQ(test::labelText(preview, "voucherAttachmentTitle"), "Attached Receipt / Bill Photo") << c.name;
        EXPECT_EQ(test::labelText(preview, "voucherAttachmentZoomText"), "Tap to View / Zoom") << c.name;
    }
}

TEST_F(VoucherAttachmentPreviewTest, OnlyTheEditablePreviewOffersRemove)
{
    for (const bool editable : {true, false}) {
        VoucherAttachmentPreview* preview = nullptr;
        auto window = shown(dataUri("image/png", photoBytes("PNG")), editable, &preview);
        QSignalSpy removed(preview, &VoucherAttachmentPreview::removeRequested);
        auto* remove = test::namedChild<QToolButton>(preview, "voucherAttachmentRemove");
        ASSERT_EQ(remove != nullptr, editable) << (editable ? "entry form" : "detail screen");
        if (!remove)
            continue;
        EXPECT_EQ(remove->toolTip(), "Remove Photo");
        remove->click();
        EXPECT_EQ(removed.count(), 1);
    }
}

TEST_F(VoucherAttachmentPreviewTest, TheViewerOpensOnATapAndZoomsWithinItsLimits)
{
    VoucherAttachmentPreview* preview = nullptr;
    auto window = shown(dataUri("image/png", photoBytes("PNG")), true, &preview);
    QTest::mouseClick(preview->image(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(test::waitUntil([] { return openViewer() != nullptr; }));
    VoucherAttachmentViewer* viewer = openViewer();
    EXPECT_EQ(test::labelText(viewer, "voucherAttachmentViewerCaption"), "Receipt Preview (Pinch to Zoom)");
    VoucherAttachmentImage* image = viewer->image();
    ASSERT_TRUE(test::waitUntil([&] { return !image->isLoading(); })) << "read and decoded off the GUI thread";
    EXPECT_FALSE(image->showsFallback());
    EXPECT_EQ(image->geometry(), viewer->rect().adjusted(12, 12, -12, -12));
    EXPECT_DOUBLE_EQ(image->zoom(), 1.0);
    wheel(image, 30);
    EXPECT_DOUBLE_EQ(image->zoom(), VoucherAttachmentImage::kMaxZoom);
    wheel(image, -60);
    EXPECT_DOUBLE_EQ(image->zoom(), VoucherAttachmentImage::kMinZoom);
    QTest::keyClick(image, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(image->zoom(), VoucherAttachmentImage::kMinZoom * 1.25);

    QPointer<VoucherAttachmentViewer> gone(viewer);
    test::namedChild<QToolButton>(viewer, "voucherAttachmentViewerClose")->click();
    EXPECT_TRUE(test::waitUntil([&] { return gone.isNull(); }));

    // A tap on the margin around the picture closes it too.
    QPointer<VoucherAttachmentViewer> second(preview->openFullScreenViewer());
    ASSERT_TRUE(second);
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(test::waitUntil([&] { return second.isNull(); }));
}

TEST_F(VoucherAttachmentPreviewTest, TheViewerOfAnUnreadableAttachmentShowsTheFallback)
{
    const QString outside = write(QDir(home()).filePath(QStringLiteral("bill.jpg")), photoBytes("JPEG"));
    VoucherAttachmentPreview* preview = nullptr;
    auto window = shown(outside, false, &preview);
    EXPECT_TRUE(preview->image()->showsFallback());
    QPointer<VoucherAttachmentViewer> viewer(preview->openFullScreenViewer());
    ASSERT_TRUE(test::waitUntil([&] { return !viewer->image()->isLoading(); }));
    EXPECT_TRUE(viewer->image()->showsFallback());
    // The fallback takes no zoom: there is nothing to enlarge.
    wheel(viewer->image(), 5);
    EXPECT_DOUBLE_EQ(viewer->image()->zoom(), 1.0);
    viewer->reject();
}

TEST_F(VoucherAttachmentPreviewTest, PicturesInEnglishAndUrdu)
{
    const QString photo = dataUri("image/png", photoBytes("PNG"));
    const auto build = [photo] {
        auto* window = new QWidget;
        auto* column = new QVBoxLayout(window);
        column->setContentsMargins(16, 16, 16, 16);
        auto* picture = new VoucherAttachmentPreview(photo, true, window);
        column->addWidget(picture);
        auto* fallback = new VoucherAttachmentPreview(QStringLiteral("/etc/hostname"), false, window);
        fallback->setObjectName("fallbackPreview");
        column->addWidget(fallback);
        column->addStretch(1);
        return window;
    };
    const auto viewer = [](QWidget& window) -> QWidget* { return window.findChild<VoucherAttachmentPreview*>()->openFullScreenViewer(); };
    static constexpr Look kEnglish[] = {kWindowLooks[0], kWindowLooks[2]};
    static constexpr Look kUrdu[] = {kWindowLooks[1], kWindowLooks[3]};
    renderLooks("voucher_attachment_preview", build, {}, kEnglish);
    renderLooks("voucher_attachment_viewer", build, viewer, kEnglish);
    test::chooseLanguage(QStringLiteral("ur"));
    renderLooks("voucher_attachment_preview", build, {}, kUrdu);
    renderLooks("voucher_attachment_viewer", build, viewer, kUrdu);
    {
        std::unique_ptr<QWidget> window(build());
        window->show();
        EXPECT_EQ(test::englishTextsShown(window.get()), QStringList());
    }
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
