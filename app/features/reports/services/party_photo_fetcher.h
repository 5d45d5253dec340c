#pragma once
// Pictures of the parties a report prints: looked up one after another, each within a time
// limit, and kept for the life of the process so the next report of the same parties asks
// nothing again. A picture that is missing, too slow or undecodable is left out; it never fails
// the report.
#include "core/services/entity_media_service.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtGui/QImage>

#include <chrono>
#include <functional>
#include <optional>

namespace tv {

struct PartyPhotoRequest {
    QString type; // "Customer", "Supplier", "Bank" or empty
    QString id;
    std::optional<QString> photoUrl;
};

class PartyPhotoFetcher {
public:
    // The picture's bytes for a source address and an entity media name (either may be empty).
    using Resolver = std::function<QCoro::Task<std::optional<QByteArray>>(QString source, QString entityKey)>;

    static constexpr int kMaxPhotos = 60;
    static constexpr std::chrono::milliseconds kPhotoLimit{2500};
    // A picture that was not found is asked for again only after this long.
    static constexpr std::chrono::minutes kRetryMissingAfter{5};

    // The process's fetcher, over the current context's media service.
    static PartyPhotoFetcher& instance();
    explicit PartyPhotoFetcher(Resolver resolver);

    // "supplier" and "bank" (any letter case) name their kinds; anything else is a customer.
    static MediaKind kindOf(const QString& type);
    // Where a report finds a party's picture: "<type>:<id>".
    static QString keyOf(const QString& type, const QString& id);

    // The decoded pictures of the first `limit` requests, by keyOf; a request with neither an
    // address nor an id has none. Later requests are not looked at.
    QCoro::Task<QHash<QString, QImage>> fetch(QList<PartyPhotoRequest> requests, int limit = kMaxPhotos);
    QCoro::Task<std::optional<QImage>> fetchOne(PartyPhotoRequest request);

    // How many lookups reached the resolver (cache hits do not).
    int lookups() const { return m_lookups; }

private:
    static QString cacheKey(const PartyPhotoRequest& request);

    Resolver m_resolve;
    QHash<QString, QImage> m_found;
    QHash<QString, QDateTime> m_missedAt;
    int m_lookups = 0;
};

} // namespace tv
