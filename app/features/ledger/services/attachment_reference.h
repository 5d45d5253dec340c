#pragma once
// What an entry's attachment reference may be shown as. References travel with entries from
// other devices, so only the two forms this application writes are ever read: inline data, and an
// address of this backend's own attachment storage. Anything else (another site, a file path)
// is never fetched, opened as a file or handed to another program.
#include <QtCore/QString>

namespace tv {

struct AttachmentReference {
    enum class Source { inlineData, ownStorage, refused };

    QString text{};
    Source source = Source::refused;
    // By the reference alone: ".pdf" anywhere in it (any case), or inline PDF data.
    bool isPdf = false;

    bool isReadable() const { return source != Source::refused; }

    // backendBaseUrl: the address of the backend this device syncs with.
    static AttachmentReference of(const QString& reference, const QString& backendBaseUrl);
    // Against the current context's backend.
    static AttachmentReference of(const QString& reference);
};

} // namespace tv
