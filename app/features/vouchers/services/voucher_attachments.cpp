#include "voucher_attachments.h"

#include "core/app_context.h"
#include "l10n/translate.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QUuid>
#include <QtGui/QImageReader>

namespace tv {

namespace {

void setAttachmentError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The absolute, cleaned form of the path, judged by its text alone: nothing on disk is touched.
QString attachmentLexicalPath(const QString& path)
{
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

bool isInsideFolder(const QString& path, const QString& dir)
{
    return !dir.isEmpty() && path.startsWith(dir + u'/') && path.size() > dir.size() + 1;
}

// The bytes of a file of at most the cap, or none.
std::optional<QByteArray> readAttachmentFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kVoucherAttachmentByteLimit)
        return std::nullopt;
    QByteArray bytes = file.read(kVoucherAttachmentByteLimit + 1);
    if (bytes.isEmpty() || bytes.size() > kVoucherAttachmentByteLimit)
        return std::nullopt;
    return bytes;
}

bool isAttachmentDataUri(const QString& text)
{
    return text.startsWith(QLatin1String("data:image")) || (text.startsWith(QLatin1String("data:")) && text.contains(QLatin1String("base64,")));
}

bool isAttachmentWebAddress(const QString& text)
{
    return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://")) || text.startsWith(QLatin1String("blob:"));
}

std::optional<QByteArray> decodeInlineAttachment(const QString& text)
{
    const qsizetype comma = text.indexOf(u',');
    const QStringView payload = comma < 0 ? QStringView(text) : QStringView(text).mid(comma + 1);
    // Base64 takes four letters for three bytes: a longer text cannot hold a picture within the cap.
    if (payload.size() > (kVoucherAttachmentByteLimit / 3 + 1) * 4)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return std::move(decoded.decoded);
}

// The photo format the bytes open with, told by their first bytes alone, or none. Only these are
// ever decoded: a drawing format such as SVG may name other files on this PC (an <image> link)
// that its reader would open.
QByteArray rasterFormatOf(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.startsWith("BM"))
        return "bmp";
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "webp";
    return {};
}

bool looksLikeSvg(const QByteArray& bytes)
{
    const QByteArray head = bytes.left(4096).toLower();
    return head.contains("<svg") || head.contains("image/svg");
}

QString attachmentSuffix(const QByteArray& bytes)
{
    const QByteArray format = rasterFormatOf(bytes);
    return format == "jpeg" ? QStringLiteral("jpg") : QString::fromLatin1(format);
}

} // namespace

QString voucherAttachmentsDir()
{
    return QDir::cleanPath(QDir(AppContext::current().home()).absoluteFilePath(QStringLiteral("voucher_attachments")));
}

bool isKeptVoucherAttachment(const QString& path)
{
    return isKeptVoucherAttachment(path, voucherAttachmentsDir());
}

bool isKeptVoucherAttachment(const QString& path, const QString& dir)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QString canonicalDir = QDir(dir).canonicalPath();
    // A path whose text already points outside is refused before anything outside is looked at.
    const QString lexical = attachmentLexicalPath(trimmed);
    if (!isInsideFolder(lexical, dir) && !isInsideFolder(lexical, canonicalDir))
        return false;
    const QFileInfo file(trimmed);
    // Links inside the folder that lead out of it are refused too.
    return file.isFile() && isInsideFolder(file.canonicalFilePath(), canonicalDir);
}

std::optional<QString> keepVoucherAttachment(const QString& pickedPath, QString* error)
{
    const QString picked = pickedPath.trimmed();
    if (isKeptVoucherAttachment(picked))
        return attachmentLexicalPath(picked);
    const QFileInfo info(picked);
    if (!info.isFile()) {
        setAttachmentError(error, translate(QStringLiteral("The picture could not be read.")));
        return std::nullopt;
    }
    if (info.size() > kVoucherAttachmentByteLimit) {
        setAttachmentError(error, translate(QStringLiteral("The picture is larger than 10 MB: choose a smaller one.")));
        return std::nullopt;
    }
    const auto bytes = readAttachmentFile(picked);
    if (bytes && rasterFormatOf(*bytes).isEmpty() && looksLikeSvg(*bytes)) {
        setAttachmentError(error, translate(QStringLiteral("Drawings (SVG) cannot be attached: choose a photo (PNG, JPEG, WebP, GIF or BMP).")));
        return std::nullopt;
    }
    if (!bytes || decodeVoucherAttachmentImage(*bytes).isNull()) {
        setAttachmentError(error, translate(QStringLiteral("The picture could not be read.")));
        return std::nullopt;
    }
    const QString dir = voucherAttachmentsDir();
    const QString target = QDir(dir).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + u'.' + attachmentSuffix(*bytes));
    QSaveFile out(target);
    if (!QDir().mkpath(dir) || !out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit()) {
        setAttachmentError(error, translate(QStringLiteral("The picture could not be kept on this PC.")));
        return std::nullopt;
    }
    return target;
}

VoucherAttachmentSource resolveVoucherAttachment(const QString& attachment)
{
    return resolveVoucherAttachment(attachment, voucherAttachmentsDir());
}

VoucherAttachmentSource resolveVoucherAttachment(const QString& attachment, const QString& keptDir)
{
    const QString text = attachment.trimmed();
    VoucherAttachmentSource source;
    if (text.isEmpty())
        return source;
    if (isAttachmentDataUri(text)) {
        if (auto bytes = decodeInlineAttachment(text)) {
            source.kind = VoucherAttachmentSource::Kind::bytes;
            source.bytes = std::move(*bytes);
        }
        return source;
    }
    if (isAttachmentWebAddress(text)) {
        source.kind = VoucherAttachmentSource::Kind::webAddress;
        source.address = text;
        return source;
    }
    if (!isKeptVoucherAttachment(text, keptDir))
        return source;
    if (auto bytes = readAttachmentFile(text)) {
        source.kind = VoucherAttachmentSource::Kind::bytes;
        source.bytes = std::move(*bytes);
    }
    return source;
}

QImage decodeVoucherAttachmentImage(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kVoucherAttachmentByteLimit)
        return {};
    const QByteArray format = rasterFormatOf(bytes);
    if (format.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader takes the format it is told and guesses no other from the content.
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kVoucherAttachmentPixelLimit)
        return {};
    return reader.read();
}

} // namespace tv
