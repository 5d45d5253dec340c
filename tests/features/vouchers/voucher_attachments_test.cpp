// Voucher photos: what an attachment text is resolved to, that only files kept in the app's own
// folder are ever opened, the size caps, and keeping a picked picture under a new name.
#include "features/vouchers/services/voucher_attachments.h"

#include "support/test_app.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

namespace tv {
namespace {

using Kind = VoucherAttachmentSource::Kind;

QByteArray pictureBytes(const char* format, QSize size = {40, 30})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x0E, 0xA5, 0xE9));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A small file of a picture larger than the pixel cap (one bit a pixel, all white).
QByteArray hugePicture()
{
    QImage image(8000, 6000, QImage::Format_Mono);
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Whether anything opened or read the file while the action ran.
bool openedDuring(const QString& path, const std::function<void()>& action)
{
    const int fd = inotify_init1(IN_NONBLOCK);
    const int watch = inotify_add_watch(fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
    EXPECT_GE(watch, 0) << path.toStdString();
    action();
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    return got > 0;
}

// Works from another folder while it lives.
class CurrentDir {
public:
    explicit CurrentDir(const QString& dir) : m_before(QDir::currentPath()) { EXPECT_TRUE(QDir::setCurrent(dir)); }
    ~CurrentDir() { QDir::setCurrent(m_before); }

private:
    QString m_before;
};

// An SVG drawing that pulls in a picture file by its path.
QByteArray svgLinking(const QString& path)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" height=\"30\">"
                          "<image x=\"0\" y=\"0\" width=\"40\" height=\"30\" xlink:href=\"%1\"/></svg>")
        .arg(path)
        .toUtf8();
}

class VoucherAttachmentsTest : public test::AppTest {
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
    QString outside(const QString& name) { return QDir(home()).filePath(name); }
};

TEST_F(VoucherAttachmentsTest, TheFolderIsTheAppsOwn)
{
    EXPECT_EQ(voucherAttachmentsDir(), QDir::cleanPath(QDir(home()).filePath(QStringLiteral("voucher_attachments"))));
}

TEST_F(VoucherAttachmentsTest, EachAttachmentResolvesByItsKind)
{
    const QByteArray png = pictureBytes("PNG");
    const QByteArray jpeg = pictureBytes("JPEG");
    const QString png64 = QString::fromLatin1(png.toBase64());
    const QString keptJpeg = write(kept(QStringLiteral("bill.jpg")), jpeg);
    const QString outsideJpeg = write(outside(QStringLiteral("secret.jpg")), jpeg);
    QFile::link(outsideJpeg, kept(QStringLiteral("link.jpg")));
    write(kept(QStringLiteral("huge.jpg")), QByteArray(kVoucherAttachmentByteLimit + 1, 'x'));
    const QString sibling = write(outside(QStringLiteral("voucher_attachments_old/secret.jpg")), jpeg);
    // Relative paths read from the working folder: there they name real files.
    const CurrentDir inHome(home());
    ASSERT_TRUE(QFileInfo(QStringLiteral("secret.jpg")).isFile());
    ASSERT_TRUE(QFileInfo(QStringLiteral("voucher_attachments_old/secret.jpg")).isFile());

    struct Case {
        const char* name;
        QString attachment;
        Kind kind;
        bool isPicture;
    };
    const Case cases[] = {
        {"data URI of a PNG", QStringLiteral("data:image/png;base64,") + png64, Kind::bytes, true},
        {"the same with blanks around", QStringLiteral("  \tdata:image/png;base64,") + png64 + QStringLiteral(" \n"), Kind::bytes, true},
        {"not Base64 after the comma", QStringLiteral("data:image/png;base64,@@not*base64@@"), Kind::fallback, false},
        {"image type without a comma", QStringLiteral("data:image") + png64, Kind::fallback, false},
        {"another media type with the Base64 marker", QStringLiteral("data:application/octet-stream;base64,") + QString::fromLatin1(jpeg.toBase64()),
         Kind::bytes, true},
        {"Base64 of no picture", QStringLiteral("data:image/png;base64,") + QString::fromLatin1(QByteArray("just text").toBase64()), Kind::bytes, false},
        {"plain data URI, taken as a path", QStringLiteral("data:text/plain,hello"), Kind::fallback, false},
        {"empty", QString(), Kind::fallback, false},
        {"blanks only", QStringLiteral("   "), Kind::fallback, false},
        {"web address", QStringLiteral("https://example.com/bill.png"), Kind::webAddress, false},
        {"plain web address", QStringLiteral("http://example.com/bill.png"), Kind::webAddress, false},
        {"blob address", QStringLiteral("blob:abc"), Kind::webAddress, false},
        {"JPEG kept in the folder", keptJpeg, Kind::bytes, true},
        {"kept JPEG with blanks around", QStringLiteral(" ") + keptJpeg + QStringLiteral(" "), Kind::bytes, true},
        {"missing file in the folder", kept(QStringLiteral("gone.jpg")), Kind::fallback, false},
        {"JPEG outside the folder", outsideJpeg, Kind::fallback, false},
        {"escape by ../", kept(QStringLiteral("../secret.jpg")), Kind::fallback, false},
        {"escape by ../ from a sub-folder", kept(QStringLiteral("a/../../secret.jpg")), Kind::fallback, false},
        {"link in the folder leading out", kept(QStringLiteral("link.jpg")), Kind::fallback, false},
        {"the folder itself", voucherAttachmentsDir(), Kind::fallback, false},
        {"a system file", QStringLiteral("/etc/passwd"), Kind::fallback, false},
        {"relative path to a file outside", QStringLiteral("secret.jpg"), Kind::fallback, false},
        {"sibling folder named like a prefix", sibling, Kind::fallback, false},
        {"relative path into the sibling folder", QStringLiteral("voucher_attachments_old/secret.jpg"), Kind::fallback, false},
        {"file address", QStringLiteral("file://") + outsideJpeg, Kind::fallback, false},
        {"kept file over the size cap", kept(QStringLiteral("huge.jpg")), Kind::fallback, false},
        {"data URI over the size cap", QStringLiteral("data:image/png;base64,") + QString(kVoucherAttachmentByteLimit / 3 * 4 + 8, u'A'),
         Kind::fallback, false},
    };
    for (const Case& c : cases) {
        const VoucherAttachmentSource source = resolveVoucherAttachment(c.attachment);
        EXPECT_EQ(source.kind, c.kind) << c.name;
        EXPECT_EQ(!decodeVoucherAttachmentImage(source.bytes).isNull(), c.isPicture) << c.name;
        if (c.kind == Kind::fallback)
            EXPECT_TRUE(source.bytes.isEmpty()) << c.name;
        if (c.kind == Kind::webAddress)
            EXPECT_EQ(source.address, c.attachment.trimmed()) << c.name;
        // Off the window's thread the folder is handed over, never asked of the context.
        const VoucherAttachmentSource off =
            QtConcurrent::run([attachment = c.attachment, dir = voucherAttachmentsDir()] { return resolveVoucherAttachment(attachment, dir); })
                .result();
        EXPECT_EQ(off.kind, source.kind) << c.name;
        EXPECT_EQ(off.bytes, source.bytes) << c.name;
    }
}

TEST_F(VoucherAttachmentsTest, AFileOutsideTheFolderIsNeverOpened)
{
    const QByteArray jpeg = pictureBytes("JPEG");
    const QString keptJpeg = write(kept(QStringLiteral("bill.jpg")), jpeg);
    const QString secret = write(outside(QStringLiteral("secret.jpg")), jpeg);
    QFile::link(secret, kept(QStringLiteral("link.jpg")));
    // The watch sees a read where one happens.
    EXPECT_TRUE(openedDuring(keptJpeg, [&] { resolveVoucherAttachment(keptJpeg); }));
    for (const QString& attachment : {secret, kept(QStringLiteral("../secret.jpg")), kept(QStringLiteral("link.jpg"))}) {
        EXPECT_FALSE(openedDuring(secret, [&] {
            EXPECT_EQ(resolveVoucherAttachment(attachment).kind, Kind::fallback) << attachment.toStdString();
            EXPECT_FALSE(isKeptVoucherAttachment(attachment)) << attachment.toStdString();
        })) << attachment.toStdString();
    }
}

// A drawing can name any file on this PC; it is never decoded, inline or kept, so the file it
// names is never opened. Photos of every kind still show.
TEST_F(VoucherAttachmentsTest, ADrawingNeverOpensTheFileItNames)
{
    const QString secret = write(outside(QStringLiteral("private/ledger.png")), pictureBytes("PNG"));
    const QByteArray svg = svgLinking(secret);
    const QString keptSvg = write(kept(QStringLiteral("bill.png")), svg);
    const QString inline64 = QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(svg.toBase64());
    for (const QString& attachment : {inline64, keptSvg}) {
        EXPECT_FALSE(openedDuring(secret, [&] {
            const VoucherAttachmentSource source = resolveVoucherAttachment(attachment);
            EXPECT_TRUE(decodeVoucherAttachmentImage(source.bytes).isNull()) << "the fallback shows";
        })) << attachment.left(40).toStdString();
    }
    for (const char* format : {"PNG", "JPEG", "BMP"}) {
        const QByteArray bytes = pictureBytes(format);
        ASSERT_FALSE(bytes.isEmpty()) << format;
        EXPECT_EQ(decodeVoucherAttachmentImage(bytes).size(), QSize(40, 30)) << format;
    }
    // Qt writes no GIF: one pixel, by hand.
    const QByteArray gif = QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
    EXPECT_EQ(decodeVoucherAttachmentImage(gif).size(), QSize(1, 1));
}

TEST_F(VoucherAttachmentsTest, PicturesBeyondThePixelCapAreNotDecoded)
{
    const QByteArray huge = hugePicture();
    ASSERT_LT(huge.size(), 1024 * 1024);
    QBuffer buffer;
    buffer.setData(huge);
    buffer.open(QIODevice::ReadOnly);
    // The picture is sound: the reader alone would unpack it.
    ASSERT_EQ(QImageReader(&buffer).size(), QSize(8000, 6000));
    EXPECT_TRUE(decodeVoucherAttachmentImage(huge).isNull());
    EXPECT_TRUE(decodeVoucherAttachmentImage(QByteArray(kVoucherAttachmentByteLimit + 1, 'x')).isNull());
    EXPECT_FALSE(decodeVoucherAttachmentImage(pictureBytes("PNG", {400, 300})).isNull());
}

TEST_F(VoucherAttachmentsTest, APickedPictureIsKeptUnderANewName)
{
    const QByteArray png = pictureBytes("PNG");
    const QString picked = write(outside(QStringLiteral("Downloads/shop bill.png")), png);

    QString error;
    const auto first = keepVoucherAttachment(picked, &error);
    ASSERT_TRUE(first) << error.toStdString();
    const auto second = keepVoucherAttachment(picked, &error);
    ASSERT_TRUE(second) << error.toStdString();
    EXPECT_NE(*first, *second);
    for (const QString& path : {*first, *second}) {
        EXPECT_TRUE(isKeptVoucherAttachment(path)) << path.toStdString();
        EXPECT_TRUE(QFileInfo(path).fileName().endsWith(QLatin1String(".png"))) << path.toStdString();
        EXPECT_EQ(QFileInfo(path).completeBaseName().size(), 36) << "a UUID: " << path.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), png);
        EXPECT_EQ(resolveVoucherAttachment(path).kind, Kind::bytes);
    }
    // The picked file stays where it was.
    EXPECT_TRUE(QFileInfo::exists(picked));
    // Picking a kept one again keeps it as it is.
    EXPECT_EQ(keepVoucherAttachment(*first), *first);
    EXPECT_EQ(QDir(voucherAttachmentsDir()).entryList(QDir::Files).size(), 2);
}

TEST_F(VoucherAttachmentsTest, WhatCannotBeKeptSaysWhy)
{
    struct Case {
        const char* name;
        QString picked;
        const char* error;
    };
    const Case cases[] = {
        {"no picture", write(outside(QStringLiteral("notes.png")), "Udhaar list: Khalid 500"), "The picture could not be read."},
        {"missing", outside(QStringLiteral("gone.png")), "The picture could not be read."},
        {"a folder", home(), "The picture could not be read."},
        {"over the cap", write(outside(QStringLiteral("huge.png")), QByteArray(kVoucherAttachmentByteLimit + 1, 'x')),
         "The picture is larger than 10 MB: choose a smaller one."},
        {"over the pixel cap", write(outside(QStringLiteral("claims.png")), hugePicture()), "The picture could not be read."},
        {"a drawing", write(outside(QStringLiteral("logo.svg")), svgLinking(outside(QStringLiteral("claims.png")))),
         "Drawings (SVG) cannot be attached: choose a photo (PNG, JPEG, WebP, GIF or BMP)."},
        {"a drawing under a photo's name", write(outside(QStringLiteral("bill.jpg")), svgLinking(QStringLiteral("/etc/hostname"))),
         "Drawings (SVG) cannot be attached: choose a photo (PNG, JPEG, WebP, GIF or BMP)."},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(keepVoucherAttachment(c.picked, &error)) << c.name;
        EXPECT_EQ(error, QLatin1String(c.error)) << c.name;
    }
    EXPECT_TRUE(QDir(voucherAttachmentsDir()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace tv
