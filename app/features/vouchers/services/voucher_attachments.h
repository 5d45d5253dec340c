#pragma once
// Where voucher photos are kept on this PC. A picked picture is copied in under a new name, so
// a voucher only ever points into this folder; a path from another counter that points elsewhere
// is never opened.
#include <QtCore/QString>

#include <optional>

namespace tv {

QString voucherAttachmentsDir();
// Copies the picked picture into the folder under a new name: the kept file's path, or none
// with the reason in *error.
std::optional<QString> keepVoucherAttachment(const QString& pickedPath, QString* error = nullptr);
// Whether the path names a file inside the folder (after resolving "..", links and the like).
bool isKeptVoucherAttachment(const QString& path);

} // namespace tv
