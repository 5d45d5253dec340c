#pragma once
// What users attach to ledger, cash-book and expense entries (photos of bills, PDF documents):
// uploaded to object storage, or kept whole as a data URI when the upload fails, and removed again.
#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace tv {

class AttachmentStorage {
public:
    static constexpr qint64 kPdfByteLimit = 5242880;
    static inline const QString kPdfTooLarge = QStringLiteral("PDF size exceeds 5MB limit. Please select a smaller file.");

    struct Upload {
        std::optional<QString> url; // public address or data URI; nothing when the file cannot be read
        QString error;              // the message for the user when the file was refused
    };

    // "application/pdf" for "pdf", "image/jpeg" for "jpg", else "image/" + extension.
    static QString mediaType(const QString& extension);
    // The file name without its last "." part, with anything but ASCII letters, digits, "_" and
    // "-" replaced by "_".
    static QString sanitizedBaseName(const QString& fileName);

    // Each call works with the backend of the context current when it starts, to its end.
    static QCoro::Task<Upload> uploadAttachment(QString filePath);
    static QCoro::Task<QString> uploadAttachmentBytes(QString fileName, QByteArray bytes);

    // The same in two steps, for work that keeps the window's thread free: the object's name and
    // the bytes as they go up (a picture compressed to JPEG), made on any thread; then the upload,
    // which tells a refusal that will not pass on a retry (too large, over the quota, a right the
    // device lacks) from a backend that could not be reached. It never falls back to a data URI.
    struct PreparedBytes {
        QString path;
        QByteArray payload;
        QString type; // empty: the storage decides
    };
    static PreparedBytes prepareBytes(const QString& fileName, const QByteArray& bytes);
    enum class Sent { uploaded, unreachable, refused };
    struct BytesUpload {
        Sent outcome = Sent::unreachable;
        QString url;   // the public address once uploaded
        QString error; // the backend's answer otherwise
    };
    static QCoro::Task<BytesUpload> uploadPrepared(PreparedBytes prepared);
    // Removes an uploaded attachment; anything that is not one of this application's own objects
    // is left alone.
    static QCoro::Task<> deleteAttachment(QString url);
    // The bytes of a stored attachment address: a data URI or our backend's storage address.
    static QCoro::Task<std::optional<QByteArray>> readAttachment(QString url);
};

} // namespace tv
