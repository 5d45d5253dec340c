/*
 * Sorts a reference into inline data, own storage or refused by its prefix; a web address counts
 * as own storage only when it yields a path under the backend's address and that path passes the
 * own-media check.
 */
#include "attachment_reference.h"

#include "core/backend/backend_client.h"
#include "core/services/entity_media_service.h"

namespace tv {

AttachmentReference AttachmentReference::of(const QString& reference, const QString& backendBaseUrl)
{
    AttachmentReference r;
    r.text = reference.trimmed();
    const QString lower = r.text.toLower();
    r.isPdf = lower.contains(QLatin1String(".pdf")) || lower.startsWith(QLatin1String("data:application/pdf"));
    if (lower.startsWith(QLatin1String("data:"))) {
        r.source = Source::inlineData;
    } else if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://"))) {
        // No path, or a path that isn't own, gives refused. A reference with neither prefix never
        // gets here and keeps the default, refused.
        const auto path = media_paths::fromBackendUrl(r.text, backendBaseUrl);
        r.source = path && media_paths::isOwn(*path) ? Source::ownStorage : Source::refused;
    }
    return r;
}

AttachmentReference AttachmentReference::of(const QString& reference)
{
    return of(reference, BackendClient::instance().baseUrl());
}

} // namespace tv
