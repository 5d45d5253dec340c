/*
 * Keeps three lookups in step: bytes by address, bytes by record key, and address by record key,
 * where a key looks like "avatars:7". An upload shrinks the picture, sends it to storage, then
 * fills memory, the preference store and last the business's mirror map; a deletion clears memory
 * and preferences before it turns to storage and the mirror. A read goes through memory, then
 * preferences, then a download, and callers that want the same address at once share one download.
 * Object names taken from an address pass the media_paths checks before a request or removal is
 * built from them. No lock guards the maps, so calls belong on one thread.
 */
#include "entity_media_service.h"

#include "retail_cloud_mirror.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_storage.h"
#include "core/offline/connectivity_service.h"
#include "core/platform/file_selector_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>

#include <array>
#include <stdexcept>
#include <vector>

namespace tv {

// These names become part of record keys, preference keys and object paths, so changing one
// orphans whatever was saved under it. The switch has no default, which lets a compiler warn when
// a new kind lacks a case; the last return serves values outside the enumerators.
QString mediaFolder(MediaKind kind)
{
    switch (kind) {
    case MediaKind::avatar: return QStringLiteral("avatars");
    case MediaKind::businessLogo: return QStringLiteral("business_logos");
    case MediaKind::customer: return QStringLiteral("customers");
    case MediaKind::supplier: return QStringLiteral("suppliers");
    case MediaKind::bank: return QStringLiteral("banks");
    case MediaKind::product: return QStringLiteral("products");
    }
    return QStringLiteral("items");
}

std::optional<QByteArray> readLocalFileBytes(const QString& path)
{
    const QString p = path.trimmed();
    // Tested by prefix alone, so a relative file name that begins with "http" is refused as well.
    if (p.isEmpty() || p.startsWith(QLatin1String("http")) || p.startsWith(QLatin1String("data:")) || p.startsWith(QLatin1String("blob:")))
        return std::nullopt;
    QFile file(p);
    // isFile() turns directories away before anything is opened. An empty file gives an empty
    // array rather than nothing.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

namespace media_paths {

// Expects a path that is already percent-decoded: "%2E%2E/x" has no dots to find until it has
// become "../x".
bool isSafe(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\') || path.contains(u':'))
        return false;
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    // Splitting keeps empty parts, so "a//b" and a trailing slash as in "a/" both fail here.
    for (const QString& segment : path.split(u'/'))
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    // Stricter than the segment test: "a..b.jpg" is a harmless segment there, yet it is refused
    // for containing two dots in a row.
    return !path.contains(QLatin1String(".."));
}

bool isOwn(const QString& path)
{
    static const std::array<QLatin1String, 3> prefixes{QLatin1String("tv_media/"), QLatin1String("transactions/"),
                                                       QLatin1String("business_logos/")};
    if (!isSafe(path))
        return false;
    for (const auto& prefix : prefixes)
        if (path.startsWith(prefix) && path.size() > prefix.size())
            return true;
    return false;
}

std::optional<QString> fromBackendUrl(const QString& url)
{
    return fromBackendUrl(url, BackendClient::instance().baseUrl());
}

// The base must come without a trailing slash, because both markers begin with one; a base that
// ends in a slash would match no ordinary address.
std::optional<QString> fromBackendUrl(const QString& url, const QString& baseUrl)
{
    const QString& base = baseUrl;
    if (base.isEmpty() || !(base.startsWith(QLatin1String("http://")) || base.startsWith(QLatin1String("https://"))))
        return std::nullopt;
    QString address = url.trimmed();
    // The query goes before decoding, so an encoded question mark inside an object name survives
    // as part of the name.
    address = address.left(address.indexOf(u'?') < 0 ? address.size() : address.indexOf(u'?'));
    for (const QString& marker : {kPublicMarker, kPrivateMarker}) {
        // The marker's slash has to follow the base directly, so a longer host name that merely
        // starts with the same text does not match.
        const QString head = base + marker;
        if (!address.startsWith(head))
            continue;
        const QString path = QUrl::fromPercentEncoding(address.mid(head.size()).toUtf8());
        if (isSafe(path))
            return path;
        return std::nullopt;
    }
    return std::nullopt;
}

QString dataUri(const QString& mediaType, const QByteArray& bytes)
{
    return QStringLiteral("data:") + mediaType + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64());
}

// Parameters before the marker are fine, as in "data:text/plain;charset=utf-8;base64,". An empty
// payload decodes to an empty array, not to nothing; a single invalid Base64 character gives
// nothing.
std::optional<QByteArray> decodeDataUri(const QString& uri)
{
    const QString text = uri.trimmed();
    const int comma = text.indexOf(u',');
    if (!text.startsWith(QLatin1String("data:")) || comma < 0 || !text.left(comma).endsWith(QLatin1String(";base64")))
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(text.mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace media_paths

namespace {

std::optional<QString> nonBlank(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}


// Unlike decodeDataUri, empty text counts as nothing. Callers pass an empty string for a
// preference that does not exist, and that must read as a miss.
std::optional<QByteArray> fromBase64(const QString& text)
{
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return *decoded;
}

// The picture shrunk so its longer side is at most `side`, on opaque white.
QImage flatten(const QImage& image, int side)
{
    QImage sized = image;
    // Only shrinks, and keeps the proportions: 800x600 with side 220 becomes 220x165, while 100x80
    // stays as it is.
    if (image.width() > side || image.height() > side)
        sized = image.width() < image.height() ? image.scaledToHeight(side, Qt::SmoothTransformation)
                                               : image.scaledToWidth(side, Qt::SmoothTransformation);
    // JPEG has no transparency, so see-through areas need a defined colour under them before
    // encoding.
    QImage canvas(sized.size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, sized);
    painter.end();
    return canvas;
}

// Throws when encoding fails; compressLadder catches it and answers with nothing.
QByteArray encodeJpeg(const QImage& image, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", quality))
        throw std::runtime_error("JPEG encoding failed");
    return out;
}

} // namespace

// One download's result, shared by the coroutine that fetches and the callers that wait. Each
// holds a shared_ptr, so it outlives its removal from m_inFlightLoads. An empty value after
// settling means that the download gave no picture.
struct EntityMediaService::Pending : detail::Settled {
    std::optional<QByteArray> value;
};

namespace {
// A coroutine keeps its by-value parameters in its own frame. The constructor's lambdas only
// forward to this function and are not coroutines themselves, so a running load does not depend on
// the lambda object, even if setMirrorStore replaces it meanwhile. The context is held by
// reference and must still exist.
QCoro::Task<std::optional<QJsonValue>> loadFromMirror(AppContext& context, QString businessId, QString domain, bool pullCloud)
{
    const QJsonValue v = co_await context.service<RetailCloudMirror>().loadDomain(businessId, domain, pullCloud);
    // JSON null and undefined become nothing, which makes syncEntityMediaMirror fall back on the
    // map it already has.
    if (v.isNull() || v.isUndefined())
        co_return std::nullopt;
    co_return v;
}

QCoro::Task<> saveToMirror(AppContext& context, QString businessId, QString domain, QJsonValue value)
{
    co_await context.service<RetailCloudMirror>().saveDomain(businessId, domain, value);
}
} // namespace

// Installs the mirror store that is used until setMirrorStore replaces it. The lambdas resolve
// RetailCloudMirror at each call, not here, so constructing this service does not ask for that
// one.
EntityMediaService::EntityMediaService(AppContext& context) : m_context(context)
{
    m_mirrorStore.load = [&context](QString businessId, QString domain, bool pullCloud) {
        return loadFromMirror(context, std::move(businessId), std::move(domain), pullCloud);
    };
    m_mirrorStore.save = [&context](QString businessId, QString domain, QJsonValue value) {
        return saveToMirror(context, std::move(businessId), std::move(domain), std::move(value));
    };
}

// Looked up at each call, so the answer follows whichever context is current.
EntityMediaService& EntityMediaService::instance()
{
    return AppContext::current().service<EntityMediaService>();
}

// Asks the client of this service's own context, not of the current one, so the check stays right
// while another context is current.
std::optional<QString> EntityMediaService::ownBackendPath(const QString& url) const
{
    return media_paths::fromBackendUrl(url, m_context.service<BackendClient>().baseUrl());
}

// Supplier " 42 " gives "suppliers:42". The id is trimmed but not sanitised, unlike in preference
// keys and object names.
QString EntityMediaService::entityKey(MediaKind kind, const QString& id)
{
    return mediaFolder(kind) + u':' + id.trimmed();
}

// Replaces each UTF-16 unit outside ASCII letters, digits, "_" and "-", so "a b/7" becomes
// "a_b_7". The result holds no slash or dot and can stand as one part of an object name. It cannot
// be turned back into the id.
QString EntityMediaService::sanitizeId(const QString& id)
{
    QString out = id.trimmed();
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
        if (!keep)
            c = u'_';
    }
    return out.isEmpty() ? QStringLiteral("item") : out;
}

// Names preference entries that outlive the process, so a change to the constants, the mask or the
// base would leave saved copies unfindable.
QString EntityMediaService::urlHash(const QString& text)
{
    quint32 h = 0x811c9dc5u;
    for (const QChar c : text) {
        h ^= c.unicode();
        h = (h * 0x01000193u) & 0x7fffffffu;
    }
    return QString::number(h, 36);
}

// Tries the larger size first and lowers quality before size. If a picture is still too big at
// 220/26, it goes on to 150/40, and after 150/20 to the last resort, nine encodings at most. The
// reported side is the rung's limit, not the real size: a 100x80 picture accepted at once reports
// 220.
std::optional<EntityMediaService::Compressed> EntityMediaService::compressLadder(const QByteArray& bytes, int byteLimit)
{
    if (bytes.isEmpty())
        return std::nullopt;
    try {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Applies the orientation stored in the photo. The new JPEG is drawn from bare pixels and
        // carries no such tag, so a phone picture would otherwise come out lying on its side.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull())
            return std::nullopt;

        struct Rung {
            int side;
            std::vector<int> qualities;
        };
        static const std::vector<Rung> rungs{{220, {78, 62, 48, 36, 26}}, {150, {40, 28, 20}}};
        for (const Rung& rung : rungs) {
            // Each size is scaled from the full picture, not from the previous rung, so blur does
            // not add up; the qualities of one rung share the result.
            const QImage flat = flatten(image, rung.side);
            for (const int quality : rung.qualities) {
                QByteArray jpeg = encodeJpeg(flat, quality);
                if (jpeg.size() <= byteLimit)
                    return Compressed{std::move(jpeg), rung.side, quality};
            }
        }
        return Compressed{encodeJpeg(flatten(image, 112), 24), 112, 24};
    } catch (const std::exception& e) {
        notice(QStringLiteral("EntityMediaService.compressForCloud error: "), QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

std::optional<QByteArray> EntityMediaService::compressForCloud(const QByteArray& bytes)
{
    auto result = compressLadder(bytes);
    if (!result)
        return std::nullopt;
    return std::move(result->jpeg);
}

// Narrower than isOwn: objects under "transactions/" or the top-level "business_logos/" give
// nothing, so replacing or deleting a picture here leaves them in place.
std::optional<QString> EntityMediaService::extractManagedStoragePath(const QString& url)
{
    QString address = url.trimmed();
    if (address.isEmpty())
        return std::nullopt;
    if (const int q = address.indexOf(u'?'); q >= 0)
        address.truncate(q);
    auto managed = [](const QString& candidate) -> std::optional<QString> {
        const QString path = QUrl::fromPercentEncoding(candidate.toUtf8());
        if (path.startsWith(QLatin1String("tv_media/")) && media_paths::isOwn(path))
            return path;
        return std::nullopt;
    };
    for (const QString& marker : {media_paths::kPublicMarker, media_paths::kPrivateMarker}) {
        const int at = address.indexOf(marker);
        if (at < 0)
            continue;
        if (auto path = managed(address.mid(at + marker.size())))
            return path;
    }
    // Without a usable marker the whole text is tried as a bare path, such as
    // "tv_media/avatars/7_1.jpg". A data URI fails here, so an inline picture has no object to
    // remove.
    return managed(address);
}

// Takes an address or a record key, since the same text is looked up in both maps. An inline
// picture is decoded on first use and remembered under its full URI.
std::optional<QByteArray> EntityMediaService::getCachedBytes(const QString& source)
{
    const QString s = source.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    if (auto it = m_bytesBySource.constFind(s); it != m_bytesBySource.cend())
        return *it;
    if (auto it = m_bytesByEntity.constFind(s); it != m_bytesByEntity.cend())
        return *it;
    if (s.startsWith(QLatin1String("data:image")) && s.contains(u',')) {
        auto decoded = QByteArray::fromBase64Encoding(s.mid(s.indexOf(u',') + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.isEmpty())
            return std::nullopt;
        m_bytesBySource.insert(s, *decoded);
        return *decoded;
    }
    return std::nullopt;
}

void EntityMediaService::rememberSource(const QString& source, const QString& key, const QByteArray& bytes)
{
    if (!source.isEmpty())
        m_bytesBySource.insert(source, bytes);
    if (!key.isEmpty())
        m_bytesByEntity.insert(key, bytes);
}

// Parameters are taken by value because the coroutine may still need them after the caller's
// strings are gone. Nothing comes back when no copy exists and the address is empty, foreign or
// fails to download.
QCoro::Task<std::optional<QByteArray>> EntityMediaService::resolveBytes(QString source, QString entityKeyName)
{
    const QString src = source.trimmed();
    const QString key = entityKeyName.trimmed();
    std::optional<QByteArray> hit = getCachedBytes(src);
    if (!hit || hit->isEmpty())
        hit = getCachedBytes(key);
    if (hit && !hit->isEmpty()) {
        rememberSource(src, key, *hit);
        co_return hit;
    }

    // Copies kept on this device.
    if (!key.isEmpty()) {
        const auto known = m_urlByEntity.constFind(key);
        // A pinned copy is stored without its address. It is therefore passed over when the record
        // is known under an address other than the one asked for.
        if (src.isEmpty() || known == m_urlByEntity.cend() || *known == src) {
            if (auto pinned = fromBase64(m_context.preferences().getString(kPinPrefix + key).value_or(QString()))) {
                rememberSource(src, key, *pinned);
                co_return pinned;
            }
        }
    }
    if (!src.isEmpty()) {
        if (auto copy = fromBase64(m_context.preferences().getString(kCopyPrefix + urlHash(src)).value_or(QString()))) {
            rememberSource(src, key, *copy);
            if (!key.isEmpty())
                m_urlByEntity.insert(key, src);
            co_return copy;
        }
    }
    if (src.isEmpty())
        co_return std::nullopt;

    // Addresses come from other devices through the mirror and the backend rows, so nothing here
    // is ever read as a file of this device and nothing is fetched from a host other than our own
    // backend's storage.
    if (!ownBackendPath(src))
        co_return std::nullopt;

    // Later callers for the same address find this entry and wait on it instead of starting a
    // second request.
    std::shared_ptr<Pending> pending = m_inFlightLoads.value(src);
    if (!pending) {
        pending = std::make_shared<Pending>();
        m_inFlightLoads.insert(src, pending);
        startDetached(download(src, key, pending));
    }
    // The download can end before control returns here, for instance when it throws before its
    // first wait. Its signal has then already fired, and waiting for it would never finish.
    if (!pending->done)
        co_await qCoro(pending.get(), &detail::Settled::settled);
    std::optional<QByteArray> result = pending->value;
    co_return result;
}

// Failures are only noted: the value stays empty and nothing is cached, so a later call tries
// again. Every way through the body reaches the settling at the end, without which the waiting
// callers would hang.
QCoro::Task<> EntityMediaService::download(QString address, QString key, std::shared_ptr<Pending> pending)
{
    try {
        const auto path = ownBackendPath(address);
        const bool isPublic = address.contains(media_paths::kPublicMarker);
        const auto where = BackendStorage::objectPath(media_paths::kBucket, path.value_or(QString()), isPublic);
        if (!where.ok())
            throw std::runtime_error(where.errorText().toStdString());
        BackendRequest request;
        request.method = "GET";
        request.path = *where.value;
        request.timeout = kDownloadLimit;
        // Only objects behind the private marker are asked for with the user's session.
        request.withSession = !isPublic;
        const auto answer = co_await m_context.service<BackendClient>().send(std::move(request));
        if (!answer.ok()) {
            notice(QStringLiteral("EntityMediaService resolveBytes(") + address + QStringLiteral(") note: "), answer.errorText());
        } else if (answer.value && !answer.value->isEmpty()) {
            const QByteArray body = *answer.value;
            m_bytesBySource.insert(address, body);
            if (!key.isEmpty()) {
                m_urlByEntity.insert(key, address);
                // The literals must equal mediaFolder's names plus a colon, or these two kinds
                // lose their pinned copies.
                const bool pin = key.startsWith(QLatin1String("avatars:")) || key.startsWith(QLatin1String("business_logos:"));
                saveBytesToLocalCache(body, key, address, pin);
            } else {
                saveBytesToLocalCache(body, QStringLiteral("url:") + urlHash(address), address, false);
            }
            pending->value = body;
        }
    } catch (const std::exception& e) {
        notice(QStringLiteral("EntityMediaService resolveBytes(") + address + QStringLiteral(") note: "), QString::fromUtf8(e.what()));
    }
    // The entry goes before the waiters wake, so one that asks again at once starts a new download
    // instead of joining this finished one.
    if (m_inFlightLoads.value(address) == pending)
        m_inFlightLoads.remove(address);
    pending->settle();
}

// Pinned pictures get a second entry under their record key. It is not in the order list, so
// copies of other pictures cannot push it out.
void EntityMediaService::saveBytesToLocalCache(const QByteArray& bytes, const QString& key, const QString& source, bool pin)
{
    m_bytesByEntity.insert(key, bytes);
    if (!source.isEmpty())
        m_bytesBySource.insert(source, bytes);
    auto& p = m_context.preferences();
    const QString encoded = QString::fromLatin1(bytes.toBase64());
    if (pin && !p.setValue(kPinPrefix + key, encoded))
        return;
    // A data URI is not hashed; its copy goes under the record key's hash. Reading such a source
    // needs no copy, because getCachedBytes decodes the URI itself.
    const QString h = urlHash(source.startsWith(QLatin1String("http")) ? source : key);
    // Leaving here keeps the order list from gaining a hash whose copy was not stored.
    if (!p.setValue(kCopyPrefix + h, encoded))
        return;
    QStringList order = p.value(kCopyOrderKey).toStringList();
    // Removing before appending moves a rewritten copy to the newest end without listing it twice.
    // Reads do not touch the list, so the order is that of writing: with 36 copies kept, saving a
    // new one drops the one written longest ago.
    order.removeAll(h);
    order.append(h);
    while (order.size() > kLocalCopyLimit)
        p.remove(kCopyPrefix + order.takeFirst());
    p.setValue(kCopyOrderKey, order);
}

std::optional<QString> EntityMediaService::getKnownUrlForEntityKey(const QString& key) const
{
    const QString k = key.trimmed();
    if (k.isEmpty() || !m_urlByEntity.contains(k))
        return std::nullopt;
    return m_urlByEntity.value(k);
}

std::optional<QString> EntityMediaService::getCachedEntityUrl(const QString& businessId) const
{
    if (businessId.trimmed().isEmpty())
        return std::nullopt;
    return getKnownUrlForEntityKey(entityKey(MediaKind::businessLogo, businessId));
}

// Nothing in here suspends. A hit in the preference store, for example under "tv_m_url_avatars_7",
// is copied into memory, so later calls and getKnownUrlForEntityKey find it there.
QCoro::Task<std::optional<QString>> EntityMediaService::getSavedEntityUrl(MediaKind kind, QString id)
{
    const QString key = entityKey(kind, id);
    if (auto known = m_urlByEntity.constFind(key); known != m_urlByEntity.cend()) {
        std::optional<QString> url = *known;
        co_return url;
    }
    auto saved = nonBlank(m_context.preferences().getString(kUrlPrefix + mediaFolder(kind) + u'_' + sanitizeId(id)));
    if (saved)
        m_urlByEntity.insert(key, *saved);
    co_return saved;
}

// The business's own map wins. The fallback is shared by all businesses of the context, as its
// keys hold no business id.
std::optional<QString> EntityMediaService::getMirroredUrl(const QString& businessId, MediaKind kind, const QString& id) const
{
    const QString key = entityKey(kind, id);
    if (auto map = m_mirrorCacheByBiz.constFind(businessId); map != m_mirrorCacheByBiz.cend() && map->contains(key))
        return map->value(key);
    return getKnownUrlForEntityKey(key);
}

QCoro::Task<QHash<QString, QString>> EntityMediaService::syncEntityMediaMirror(QString businessId, bool pullCloud)
{
    QHash<QString, QString> map;
    if (businessId.isEmpty())
        co_return map;
    std::optional<QJsonValue> loaded;
    if (m_mirrorStore.load) {
        // Taken before the wait, because afterwards this object may be gone and its members must
        // not be touched. The check sits outside the try block, so the catch-all cannot absorb an
        // exception from it.
        const ContextAlive alive = ContextAlive::of(m_context);
        try {
            loaded = co_await m_mirrorStore.load(businessId, kMirrorDomain, pullCloud);
        } catch (...) {
            loaded.reset();
        }
        // Its context closed while the mirror was read: nothing of this service is left to fill.
        alive.check();
    }
    // A failed load or a document that is not an object gives the last map known for the business,
    // or an empty one, and changes nothing.
    if (!loaded || !loaded->isObject()) {
        map = m_mirrorCacheByBiz.value(businessId);
        co_return map;
    }
    const QJsonObject object = loaded->toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A number such as 5 is kept as "5"; null turns into empty text and is skipped below.
        const QString value = it.value().isString() ? it.value().toString().trimmed() : it.value().toVariant().toString().trimmed();
        if (it.key().isEmpty() || value.isEmpty())
            continue;
        map.insert(it.key(), value);
        m_urlByEntity.insert(it.key(), value);
    }
    m_mirrorCacheByBiz.insert(businessId, map);
    co_return map;
}

// The saved document holds the business's whole map, not one entry, so the existing entries must
// be in hand before this one is changed.
QCoro::Task<> EntityMediaService::mirrorMediaUrl(QString businessId, QString entityKey, std::optional<QString> url)
{
    if (businessId.isEmpty() || entityKey.isEmpty())
        co_return;
    QHash<QString, QString> map;
    if (m_mirrorCacheByBiz.contains(businessId))
        map = m_mirrorCacheByBiz.value(businessId);
    else
        map = co_await syncEntityMediaMirror(businessId, false);
    // A blank address counts as none and removes the entry.
    if (auto address = nonBlank(url)) {
        map.insert(entityKey, *address);
        m_urlByEntity.insert(entityKey, *address);
    } else {
        // Loading the map above copies its entries into memory; a removed picture must not
        // come back through that copy.
        if (map.contains(entityKey) && m_urlByEntity.value(entityKey) == map.value(entityKey))
            m_urlByEntity.remove(entityKey);
        map.remove(entityKey);
    }
    m_mirrorCacheByBiz.insert(businessId, map);
    if (m_mirrorStore.save) {
        QJsonObject document;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            document.insert(it.key(), it.value());
        // The caller does not wait for the save or learn how it ended. The map in memory is
        // already up to date, so a call that follows at once builds on this change.
        startDetached(m_mirrorStore.save(businessId, kMirrorDomain, QJsonValue(document)));
    }
}

QCoro::Task<std::optional<QString>> EntityMediaService::uploadCompressedImage(QString entityId, MediaKind kind, QByteArray bytes,
                                                                              QString businessId, QString previousUrl)
{
    const auto compressed = compressForCloud(bytes);
    if (!compressed)
        co_return std::nullopt;
    const QString key = entityKey(kind, entityId);
    const QString id = sanitizeId(entityId);
    // The time in milliseconds gives a new picture a new name. Storage is told to let caches keep
    // objects for a year, so reusing a name could go on showing the old picture.
    const QString path = QStringLiteral("tv_media/") + mediaFolder(kind) + u'/' + id + u'_'
        + QString::number(Clock::instance().now().toMSecsSinceEpoch()) + QStringLiteral(".jpg");
    // The inline form is the starting answer, so being offline or failing to upload still leaves a
    // usable address. Base64 adds a third: 30720 bytes become 40960 characters.
    QString result = media_paths::dataUri(QStringLiteral("image/jpeg"), *compressed);

    if (m_context.service<ConnectivityService>().isOnline()) {
        auto& storage = m_context.service<BackendClient>().storage();
        const auto uploaded = co_await storage.upload(media_paths::kBucket, path, *compressed, QStringLiteral("image/jpeg"), true,
                                                      media_paths::kCacheForAYear);
        if (uploaded.ok() && !storage.publicUrl(media_paths::kBucket, path).isEmpty()) {
            result = storage.publicUrl(media_paths::kBucket, path);
            // The old object goes only after the new one is stored, so a failed upload never costs
            // the existing picture. A failed removal is noted and does not undo the upload.
            const auto old = extractManagedStoragePath(previousUrl);
            if (old && *old != path) {
                const auto removed = co_await storage.remove(media_paths::kBucket, *old);
                if (!removed.ok())
                    notice(QStringLiteral("EntityMediaService old file cleanup note: "), removed.errorText());
            }
        } else {
            notice(QStringLiteral("EntityMediaService cloud upload fallback (using inline <=30KB data URI): "), uploaded.errorText());
        }
    }

    // From here on both outcomes are treated alike: the record points to the new address in
    // memory, then in preferences, then in the mirror, whether it is a web address or inline.
    m_urlByEntity.insert(key, result);
    saveBytesToLocalCache(*compressed, key, result, kind == MediaKind::avatar || kind == MediaKind::businessLogo);
    m_context.preferences().setValue(kUrlPrefix + mediaFolder(kind) + u'_' + id, result);
    if (!businessId.isEmpty())
        co_await mirrorMediaUrl(businessId, key, result);
    co_return result;
}

QCoro::Task<std::optional<QByteArray>> EntityMediaService::pickImageBytesFromDevice(bool preferCamera)
{
    // No camera capture on the desktop: the user picks a photo file either way.
    Q_UNUSED(preferCamera);
    auto* selector = PluginRegistry::instance().get<FileSelectorPlugin>(plugin_names::fileSelector);
    if (!selector) {
        notice(QStringLiteral("EntityMediaService.pickImageBytesFromDevice error: "), QStringLiteral("no file selector"));
        co_return std::nullopt;
    }
    const QStringList filters{QStringLiteral("Images (*.jpg *.jpeg *.png *.webp *.bmp *.gif)")};
    const QString path = co_await selector->openFile(QStringLiteral("Choose a picture"), filters);
    // Closing the selector is no error and is not noted; an unreadable file is. The caller gets
    // nothing in both cases.
    if (path.isEmpty())
        co_return std::nullopt;
    auto bytes = readLocalFileBytes(path);
    if (!bytes)
        notice(QStringLiteral("EntityMediaService.pickImageBytesFromDevice error: "), QStringLiteral("cannot read ") + path);
    co_return bytes;
}

QCoro::Task<> EntityMediaService::deleteEntityMedia(QString url, QString entityId, MediaKind kind, QString businessId)
{
    const QString key = entityKey(kind, entityId);
    const QString id = sanitizeId(entityId);
    QString address = url.trimmed();
    // Must come before the removals below, which erase the address that is needed to find the
    // source bytes, the stored copy and the object.
    if (address.isEmpty())
        address = m_urlByEntity.value(key);
    m_bytesByEntity.remove(key);
    m_urlByEntity.remove(key);
    if (!address.isEmpty())
        m_bytesBySource.remove(address);

    auto& p = m_context.preferences();
    // Local traces go before the first wait, so the picture is gone on this device even when
    // storage cannot be reached.
    p.remove(kPinPrefix + key);
    p.remove(kUrlPrefix + mediaFolder(kind) + u'_' + id);
    if (!address.isEmpty())
        p.remove(kCopyPrefix + urlHash(address));

    const auto path = extractManagedStoragePath(address);
    // Offline, the object stays in storage and no later removal is queued here; the mirror entry
    // is still dropped.
    if (path && m_context.service<ConnectivityService>().isOnline()) {
        const auto removed = co_await m_context.service<BackendClient>().storage().remove(media_paths::kBucket, *path);
        if (!removed.ok())
            notice(QStringLiteral("EntityMediaService delete storage note: "), removed.errorText());
    }
    if (!businessId.isEmpty())
        co_await mirrorMediaUrl(businessId, key, std::nullopt);
}

// With the mirror maps gone, the next mirrorMediaUrl loads the document again before changing it.
// A download still running puts its picture back into the emptied maps when it ends.
void EntityMediaService::clearAllMemoryCaches()
{
    m_bytesBySource.clear();
    m_bytesByEntity.clear();
    m_urlByEntity.clear();
    m_mirrorCacheByBiz.clear();
}

} // namespace tv
