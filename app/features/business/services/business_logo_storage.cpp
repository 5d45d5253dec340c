/*
 * Keeps the logo address of each business in memory and in the preferences, and brings both in
 * line with the backend. init and syncWithCloud fill the memory maps, and the synchronous getters
 * answer without waiting. A cleared mark outranks a stored address: getLogo and syncWithCloud stop
 * at it, and recording a new logo removes it. Saving and clearing change the local state first and
 * the backend afterwards, so the new state is visible before the network has answered.
 */
#include "business_logo_storage.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_storage.h"
#include "core/documents/report_logo_cache.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/services/app_reset_service.h"
#include "core/services/entity_media_service.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <stdexcept>

namespace tv {

namespace {

const QString kBusinesses = QStringLiteral("businesses");
const QString kLogoUrl = QStringLiteral("logo_url");
const QString kId = QStringLiteral("id");
const QString kJsonType = QStringLiteral("application/json");


// Storing and looking up a logo's bytes must use this same key, or the cached bytes would not be
// found.
QString logoKey(const QString& businessId)
{
    return EntityMediaService::entityKey(MediaKind::businessLogo, businessId);
}

// Trims as well as tests: " a " gives "a", and spaces alone give nothing. Addresses that pass
// through here are therefore stored without blanks around them.
std::optional<QString> nonBlank(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

void removeStaleKey()
{
    if (Preferences::instance().contains(BusinessLogoStorage::kStaleKey))
        Preferences::instance().remove(BusinessLogoStorage::kStaleKey);
}

// The strings are taken by value because a detached coroutine can outlive the caller's variables.
QCoro::Task<> resolveLogoBytes(QString url, QString key)
{
    co_await EntityMediaService::instance().resolveBytes(url, key);
}

// Tries three addresses in turn, each only when the one before is missing or empty: the one kept
// here, the one saved by the media service, then the owner's fallback. Whichever is found, the
// bytes are resolved under the business's own key.
QCoro::Task<std::optional<QByteArray>> fetchStoredLogo(QString businessId)
{
    auto& storage = BusinessLogoStorage::instance();
    auto& media = EntityMediaService::instance();
    std::optional<QString> source = storage.getLogo(businessId);
    if (!source || source->isEmpty())
        source = co_await media.getSavedEntityUrl(MediaKind::businessLogo, businessId);
    if (!source || source->isEmpty())
        source = storage.ownerFallbackUrl();
    if (!source || source->isEmpty())
        co_return std::nullopt;
    const QString key = EntityMediaService::entityKey(MediaKind::businessLogo, businessId);
    co_return co_await media.resolveBytes(*source, key);
}

// The reports draw the logos kept here; installed while the program loads, before any report.
[[maybe_unused]] const bool kReportLogoSourceInstalled = (ReportLogoCache::installLogoSource({
    .isCleared = [](const QString& id) { return BusinessLogoStorage::instance().isClearedSync(id); },
    .logoBytes = [](const QString& id) { return BusinessLogoStorage::instance().getLogoBytesSync(id); },
    .isClearedStored = [](QString id) { return BusinessLogoStorage::instance().isCleared(std::move(id)); },
    .fetchLogo = fetchStoredLogo,
}), true);

} // namespace

BusinessLogoStorage& BusinessLogoStorage::instance()
{
    return AppContext::current().service<BusinessLogoStorage>();
}

BusinessLogoStorage::BusinessLogoStorage(AppContext& context)
{
    // The reset service keeps the callback and may run it after this object is gone. The weak
    // pointer has expired by then, so the callback does not touch this.
    const std::weak_ptr<const void> alive = m_alive;
    context.service<AppResetService>().registerAccountCache(QStringLiteral("business logos"), [this, alive] {
        if (!alive.expired())
            clearMemoryCaches();
    });
}

QString BusinessLogoStorage::documentPath(const QString& businessId)
{
    return QStringLiteral("business_logos/") + businessId + QStringLiteral(".json");
}

// With an id, makes that business the active one and reads the preferences again even if they were
// loaded before. With an empty id it loads once and later calls return early. Exceptions end in a
// notice and do not reach the caller.
QCoro::Task<> BusinessLogoStorage::init(QString businessId)
{
    try {
        if (!businessId.isEmpty())
            m_activeBusinessId = businessId;
        if (m_loaded && businessId.isEmpty())
            co_return;
        removeStaleKey();
        auto& p = Preferences::instance();
        // Two families of keys are read in one pass, and what follows the prefix is the business
        // id. A mark stored as false and a blank address are both skipped.
        for (const QString& key : p.keys()) {
            if (key.startsWith(kClearedPrefix)) {
                if (p.getBool(key).value_or(false))
                    m_clearedBusinesses.insert(key.mid(kClearedPrefix.size()));
            } else if (key.startsWith(kLogoPrefix)) {
                if (auto url = nonBlank(p.getString(key).value_or(QString())))
                    m_memoryCache.insert(key.mid(kLogoPrefix.size()), *url);
            }
        }
        // The media service is asked only if the business is neither cleared nor already known. A
        // found address is also written to the preferences, so the next start finds it there.
        if (!businessId.isEmpty() && !m_clearedBusinesses.contains(businessId) && m_memoryCache.value(businessId).isEmpty()) {
            const auto saved = co_await EntityMediaService::instance().getSavedEntityUrl(MediaKind::businessLogo, businessId);
            if (saved && !saved->isEmpty()) {
                m_memoryCache.insert(businessId, *saved);
                p.setValue(kLogoPrefix + businessId, *saved);
            }
        }
        // Set before the cloud is contacted, since the local part is complete whatever the network
        // does.
        m_loaded = true;
        debugLine(QStringLiteral("BusinessLogoStorage initialized with ") + QString::number(m_memoryCache.size())
                  + QStringLiteral(" logos in memory."));
        if (m_activeBusinessId) {
            const QString active = *m_activeBusinessId;
            co_await syncWithCloud(active);
        }
    } catch (const std::exception& e) {
        notice(QStringLiteral("Error initializing BusinessLogoStorage: "), QString::fromUtf8(e.what()));
    }
}

// Asks three places and returns the first address that is not blank: the business row, the
// mirrored media entry, then the JSON document in storage. These are the places uploadLogoToCloud
// writes to, so a change on one side needs the other.
QCoro::Task<std::optional<QString>> BusinessLogoStorage::findCloudLogo(QString businessId)
{
    // The client is the context's of this call: a context that closes meanwhile ends the look-up.
    const ContextAlive alive = ContextAlive::take();
    auto& client = BackendClient::instance();
    const BackendQuery query = client.from(kBusinesses).select(kLogoUrl).eq(kId, businessId);
    const auto row = co_await query.maybeSingle();
    alive.check();
    if (row.ok() && row.value) {
        if (auto url = nonBlank(row.value->value(QLatin1String("logo_url")).toString()))
            co_return url;
    }
    auto& media = EntityMediaService::instance();
    co_await media.syncEntityMediaMirror(businessId, true);
    alive.check();
    if (auto url = nonBlank(media.getMirroredUrl(businessId, MediaKind::businessLogo, businessId).value_or(QString())))
        co_return url;
    const QString path = documentPath(businessId);
    const auto document = co_await client.storage().download(media_paths::kBucket, path);
    if (document.ok() && document.value) {
        // Malformed JSON gives an empty object here, so a damaged document counts as having no
        // logo.
        const QJsonObject object = QJsonDocument::fromJson(*document.value).object();
        if (auto url = nonBlank(object.value(QLatin1String("logo")).toString()))
            co_return url;
    }
    co_return std::nullopt;
}

// The cloud's address wins over the local one, and a local address is uploaded when the cloud has
// none. With "a" here and "b" there, memory and preferences become "b"; with nothing there, "a" is
// sent up. Offline, just the bytes of the local address are resolved. A cleared business is left
// alone.
QCoro::Task<> BusinessLogoStorage::syncWithCloud(QString businessId)
{
    if (businessId.isEmpty())
        co_return;
    m_activeBusinessId = businessId;
    const bool cleared = co_await isCleared(businessId);
    if (cleared)
        co_return;
    if (auto url = nonBlank(Preferences::instance().getString(kLogoPrefix + businessId).value_or(QString())))
        m_memoryCache.insert(businessId, *url);

    if (!ConnectivityService::instance().isOnline()) {
        const QString local = m_memoryCache.value(businessId);
        if (!local.isEmpty())
            co_await EntityMediaService::instance().resolveBytes(local, logoKey(businessId));
        co_return;
    }
    try {
        const auto cloud = co_await findCloudLogo(businessId);
        // The logo may have been cleared while the cloud was being asked.
        if (m_clearedBusinesses.contains(businessId))
            co_return;
        // Read after the wait, so an upload sends the address held now and not the one from before
        // the look-up.
        const QString local = m_memoryCache.value(businessId);
        if (cloud) {
            const QString address = *cloud;
            m_memoryCache.insert(businessId, address);
            Preferences::instance().setValue(kLogoPrefix + businessId, address);
            co_await EntityMediaService::instance().resolveBytes(address, logoKey(businessId));
        } else if (!local.isEmpty()) {
            co_await uploadLogoToCloud(businessId, local);
        }
    } catch (const std::exception& e) {
        notice(QString::fromLatin1("BusinessLogoStorage.syncWithCloud note: "), QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> BusinessLogoStorage::uploadLogoToCloud(QString businessId, QString url)
{
    // The business row changes through its queue like any other edit.
    const QVariantMap change{{kLogoUrl, url}};
    co_await OfflineRepository::instance().updateLocal(kBusinesses, businessId, change);
    auto& client = BackendClient::instance();
    co_await EntityMediaService::instance().mirrorMediaUrl(businessId, logoKey(businessId), url);
    // findCloudLogo reads the address back from the "logo" field, so that name must stay the same
    // on both sides.
    const QJsonObject document{{QStringLiteral("business_id"), businessId},
                               {QStringLiteral("logo"), url},
                               {QStringLiteral("updated_at"), Clock::instance().now().toLocalTime().toString(Qt::ISODateWithMs)}};
    const QByteArray body = QJsonDocument(document).toJson(QJsonDocument::Compact);
    const QString path = documentPath(businessId);
    co_await client.storage().upload(media_paths::kBucket, path, body, kJsonType, true, media_paths::kCacheForAYear);
}

// The cleared mark is tested first, so a logo the user removed is not brought back by an address
// still held elsewhere. The media service is the last resort, for an address not in memory.
std::optional<QString> BusinessLogoStorage::getLogo(const QString& businessId) const
{
    if (businessId.isEmpty() || m_clearedBusinesses.contains(businessId))
        return std::nullopt;
    if (const QString url = m_memoryCache.value(businessId); !url.isEmpty())
        return url;
    return EntityMediaService::instance().getCachedEntityUrl(businessId);
}

// Looks only at bytes already cached, first under the business key, then under the logo's address,
// then under the fallback address. An empty id goes straight to the fallback.
std::optional<QByteArray> BusinessLogoStorage::getLogoBytesSync(const QString& businessId, const QString& fallbackUrl) const
{
    auto& media = EntityMediaService::instance();
    if (!businessId.isEmpty()) {
        if (auto bytes = media.getCachedBytes(logoKey(businessId)))
            return bytes;
        if (auto logo = getLogo(businessId))
            if (auto bytes = media.getCachedBytes(*logo))
                return bytes;
    }
    if (!fallbackUrl.trimmed().isEmpty())
        return media.getCachedBytes(fallbackUrl);
    return std::nullopt;
}

// A mark found in the preferences is copied into memory, so isClearedSync sees it from then on.
QCoro::Task<bool> BusinessLogoStorage::isCleared(QString businessId)
{
    if (businessId.isEmpty())
        co_return false;
    if (m_clearedBusinesses.contains(businessId))
        co_return true;
    const bool cleared = Preferences::instance().getBool(kClearedPrefix + businessId).value_or(false);
    if (cleared)
        m_clearedBusinesses.insert(businessId);
    co_return cleared;
}

// Knows only the marks in memory. A mark stored in the preferences is not seen until init or
// isCleared has read it.
bool BusinessLogoStorage::isClearedSync(const QString& businessId) const
{
    return !businessId.isEmpty() && m_clearedBusinesses.contains(businessId);
}

void BusinessLogoStorage::setOwnerFallbackUrl(const std::optional<QString>& url)
{
    m_ownerFallbackUrl = url ? nonBlank(*url) : std::nullopt;
}

// Expects an address that is already trimmed and not blank. Removing the cleared mark is
// essential, as getLogo would otherwise go on returning nothing. Memory is changed first and keeps
// the new address even when the result is false, which means a preference write failed.
bool BusinessLogoStorage::recordLocally(const QString& businessId, const QString& url)
{
    m_clearedBusinesses.remove(businessId);
    m_memoryCache.insert(businessId, url);
    auto& p = Preferences::instance();
    return p.remove(kClearedPrefix + businessId) && p.setValue(kLogoPrefix + businessId, url);
}

// The local half of saveLogo: it records the address and starts loading the bytes, but sends
// nothing to the backend.
QCoro::Task<> BusinessLogoStorage::cacheLogoLocally(QString businessId, QString url)
{
    const auto address = nonBlank(url);
    if (businessId.isEmpty() || !address)
        co_return;
    recordLocally(businessId, *address);
    startDetached(resolveLogoBytes(*address, logoKey(businessId)));
}

// A failed preference write is reported but does not stop the upload. The bytes load on their own,
// while the caller waits for the backend part.
QCoro::Task<> BusinessLogoStorage::saveLogo(QString businessId, QString url)
{
    const auto address = nonBlank(url);
    if (businessId.isEmpty() || !address)
        co_return;
    if (!recordLocally(businessId, *address))
        notice(QStringLiteral("BusinessLogoStorage: saving the logo to the preference store failed: "), Preferences::instance().filePath());
    removeStaleKey();
    startDetached(resolveLogoBytes(*address, logoKey(businessId)));
    co_await uploadLogoToCloud(businessId, *address);
}

// Returns the new address, or nothing for empty input or a failed upload; in those cases the logo
// recorded before stays. Without a given previous address, the current one is passed to the
// upload.
QCoro::Task<std::optional<QString>> BusinessLogoStorage::saveLogoBytes(QString businessId, QByteArray bytes, QString previousUrl)
{
    if (businessId.isEmpty() || bytes.isEmpty())
        co_return std::nullopt;
    const QString previous = previousUrl.isEmpty() ? getLogo(businessId).value_or(QString()) : previousUrl;
    const auto url = co_await EntityMediaService::instance().uploadCompressedImage(businessId, MediaKind::businessLogo, bytes,
                                                                                   businessId, previous);
    if (!url || url->isEmpty())
        co_return std::nullopt;
    co_await saveLogo(businessId, *url);
    co_return url;
}

// Both memory changes come before the first wait, so a sync already under way finds the mark when
// it resumes. Dropping the address alone would not be enough: the next sync could find the logo in
// the cloud and restore it.
QCoro::Task<> BusinessLogoStorage::clearLogo(QString businessId)
{
    if (businessId.isEmpty())
        co_return;
    // take removes the address and also returns it, as it is still needed below to delete the
    // media.
    const QString removed = m_memoryCache.take(businessId);
    m_clearedBusinesses.insert(businessId);
    auto& p = Preferences::instance();
    if (p.remove(kLogoPrefix + businessId) && p.setValue(kClearedPrefix + businessId, true))
        removeStaleKey();
    co_await EntityMediaService::instance().deleteEntityMedia(removed, businessId, MediaKind::businessLogo, businessId);
    // The null value empties the column, and the change goes through the same local update as a
    // new logo does.
    const QVariantMap cleared{{kLogoUrl, QVariant()}};
    co_await OfflineRepository::instance().updateLocal(kBusinesses, businessId, cleared);
    // Offline the document stays in storage, but syncWithCloud does not read it while the cleared
    // mark stands.
    if (ConnectivityService::instance().isOnline()) {
        auto& client = BackendClient::instance();
        const QString path = documentPath(businessId);
        co_await client.storage().remove(media_paths::kBucket, path);
    }
}

// Empties memory and leaves the preferences as they are. With m_loaded false, the next init reads
// them again even without an id.
void BusinessLogoStorage::clearMemoryCaches()
{
    m_memoryCache.clear();
    m_clearedBusinesses.clear();
    m_loaded = false;
    m_activeBusinessId.reset();
    m_ownerFallbackUrl.reset();
}

} // namespace tv
