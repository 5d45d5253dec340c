#pragma once
// The bill file of a money entry form: picked in the file dialog (a PDF or a photo), checked,
// uploaded, and what happened said on the form's window. A file the storage cannot take now
// comes back as a data address that keeps the file in the entry on this PC.
#include "core/widgets/snack_bar.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace tv {

struct BillFile {
    static constexpr qint64 kPdfLimit = 2097152;
    static inline const QString kPdfTooLarge = QStringLiteral("PDF must be smaller than 2MB");
    static inline const QString kUploadFailed = QStringLiteral("Upload failed. Please try again.");
    static inline const QString kUploaded = QStringLiteral("File uploaded successfully!");
    static inline const QString kKeptHere = QStringLiteral("Saved on this PC; it will upload when online");

    QString url;
    // The picked file's own name.
    QString name;

    bool keptHere() const { return url.startsWith(QLatin1String("data:")); }

    // The path picked in the file dialog; empty when it was cancelled.
    static QCoro::Task<QString> pick();
    // Uploads the file at path: another type of file is passed over, a PDF over 2 MB refused, a
    // failed upload or error said; none then. uploading(true) once the upload starts and
    // uploading(false) when it ends. The message of a stored file has the kind uploadedKind; a
    // file kept on this PC is said so instead. host may close meanwhile.
    static QCoro::Task<std::optional<BillFile>> upload(QPointer<QWidget> host, QString path, std::function<void(bool)> uploading,
                                                      SnackKind uploadedKind = SnackKind::success);
};

} // namespace tv
