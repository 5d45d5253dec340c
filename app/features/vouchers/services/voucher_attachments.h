#pragma once
// Where voucher photos are kept on this PC. A picked picture is copied in under a new name, so
// a voucher only ever points into this folder; a path from another counter that points elsewhere
// is never opened.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

class QImage;

namespace tv {

// A picture larger than this is neither kept nor shown, inline or as a file.
inline constexpr qint64 kVoucherAttachmentByteLimit = 10 * 1024 * 1024;
// Nor one that would unpack to more pixels than this (a small file can claim a huge picture).
inline constexpr qint64 kVoucherAttachmentPixelLimit = 40'000'000;

QString voucherAttachmentsDir();
// Copies the picked picture into the folder under a new name: the kept file's path, or none
// with the reason in *error.
std::optional<QString> keepVoucherAttachment(const QString& pickedPath, QString* error = nullptr);
// Whether the path names a file inside the folder (after resolving "..", links and the like).
bool isKeptVoucherAttachment(const QString& path);
// The same inside the given folder (voucherAttachmentsDir() read on the window's thread): safe
// off it, where the application context may be closing.
bool isKeptVoucherAttachment(const QString& path, const QString& keptDir);

// What a voucher's attachment text points at, worked out without the network: the picture's bytes
// (inline, or a file kept in the folder), a web address still to be loaded, or nothing that can
// be shown. Anything else is never read.
struct VoucherAttachmentSource {
    enum class Kind { bytes, webAddress, fallback };
    Kind kind = Kind::fallback;
    QByteArray bytes;
    QString address;
};
VoucherAttachmentSource resolveVoucherAttachment(const QString& attachment);
// The same with the folder of kept files given, for a read off the window's thread.
VoucherAttachmentSource resolveVoucherAttachment(const QString& attachment, const QString& keptDir);

// The picture the bytes hold (turned upright), or a null image when they hold none or one beyond
// the caps.
QImage decodeVoucherAttachmentImage(const QByteArray& bytes);

} // namespace tv
