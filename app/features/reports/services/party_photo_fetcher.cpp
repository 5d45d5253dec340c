/*
 * Turns party picture requests into decoded images through a resolver function, keeping two tables
 * in memory: the images found and the time of each miss. fetch walks a list and awaits fetchOne
 * for each request; fetchOne asks both tables before it calls the resolver and records the outcome
 * afterwards. The tables have no lock, so calls must not run on several threads at once.
 */
#include "party_photo_fetcher.h"

#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"

#include <exception>

namespace tv {

PartyPhotoFetcher& PartyPhotoFetcher::instance()
{
    // The service is asked for inside the lambda, at each lookup, so the long-lived fetcher holds
    // no reference to one instance of it.
    static PartyPhotoFetcher fetcher([](QString source, QString key) {
        return EntityMediaService::instance().resolveBytes(std::move(source), std::move(key));
    });
    return fetcher;
}

PartyPhotoFetcher::PartyPhotoFetcher(Resolver resolver) : m_resolve(std::move(resolver)) {}

MediaKind PartyPhotoFetcher::kindOf(const QString& type)
{
    const QString t = type.toLower();
    if (t == QLatin1String("supplier"))
        return MediaKind::supplier;
    if (t == QLatin1String("bank"))
        return MediaKind::bank;
    return MediaKind::customer;
}

QString PartyPhotoFetcher::keyOf(const QString& type, const QString& id)
{
    return type + u':' + id;
}

QString PartyPhotoFetcher::cacheKey(const PartyPhotoRequest& r)
{
    // The address is part of the key, so a party whose picture address changes is looked up anew.
    // The kind stands in for the type's spelling: "Supplier" and "supplier" share an entry.
    return QString::number(int(kindOf(r.type))) + u':' + r.id + u'|' + r.photoUrl.value_or(QString()).trimmed();
}

QCoro::Task<std::optional<QImage>> PartyPhotoFetcher::fetchOne(PartyPhotoRequest request)
{
    const QString url = request.photoUrl.value_or(QString()).trimmed();
    if (url.isEmpty() && request.id.isEmpty())
        co_return std::nullopt;
    const QString key = cacheKey(request);
    if (const auto it = m_found.constFind(key); it != m_found.constEnd())
        co_return *it;
    const QDateTime now = Clock::instance().now();
    // A miss noted at 10:00 is answered with nothing until 10:05; from then on the resolver is
    // asked again.
    if (const auto it = m_missedAt.constFind(key);
        it != m_missedAt.constEnd() && it->msecsTo(now) < std::chrono::milliseconds(kRetryMissingAfter).count())
        co_return std::nullopt;
    ++m_lookups;
    std::optional<QByteArray> bytes;
    try {
        const QString entity = request.id.isEmpty() ? QString() : EntityMediaService::entityKey(kindOf(request.type), request.id);
        QCoro::Task<std::optional<QByteArray>> lookup = m_resolve(url, entity);
        // The outer optional is empty when the time limit ran out, the inner one when the resolver
        // had no bytes.
        std::optional<std::optional<QByteArray>> within = co_await withTimeout(std::move(lookup), kPhotoLimit);
        if (within)
            bytes = std::move(*within);
    } catch (const std::exception& e) {
        notice(QStringLiteral("Party photo lookup error: "), QString::fromUtf8(e.what()));
    } catch (...) {
        notice(QStringLiteral("Party photo lookup error: "), QStringLiteral("unknown error"));
    }
    QImage image;
    if (bytes && !bytes->isEmpty())
        image = QImage::fromData(*bytes);
    // No bytes, a timeout, an exception and undecodable data all end here as a null image. The
    // time is read again, so the wait runs from the end of the lookup.
    if (image.isNull()) {
        m_missedAt.insert(key, Clock::instance().now());
        co_return std::nullopt;
    }
    m_missedAt.remove(key);
    m_found.insert(key, image);
    co_return image;
}

QCoro::Task<QHash<QString, QImage>> PartyPhotoFetcher::fetch(QList<PartyPhotoRequest> requests, int limit)
{
    QHash<QString, QImage> out;
    const int count = std::min<int>(limit, int(requests.size()));
    // One after another: a report of many parties must not start dozens of downloads at once.
    for (int i = 0; i < count; ++i) {
        const PartyPhotoRequest request = requests[i];
        std::optional<QImage> image = co_await fetchOne(request);
        // Keyed by the type as written, unlike the cache, so the reader must use the same
        // spelling.
        if (image)
            out.insert(keyOf(request.type, request.id), *image);
    }
    co_return out;
}

} // namespace tv
