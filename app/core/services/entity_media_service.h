#pragma once
// Pictures of a business's records (profile pictures, logos, photos of customers, suppliers, bank
// accounts and products): shrunk to a small JPEG, uploaded to object storage (or kept inline as a
// data URI), and found again through memory, the preference store, the business's shared mirror
// document and finally a download.
#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace tv {

class AppContext;

enum class MediaKind { avatar, businessLogo, customer, supplier, bank, product };

// The storage folder of a kind ("avatars", "business_logos", ...).
QString mediaFolder(MediaKind kind);

// The bytes of a file on this device, or nothing for an empty path, a web address, a data or blob
// URI, a missing file or a failed read. Only for paths the user picked on this device.
std::optional<QByteArray> readLocalFileBytes(const QString& path);

// What every stored object name must satisfy before it is read, written or removed.
namespace media_paths {
inline const QString kBucket = QStringLiteral("attachments");
inline const QString kPublicMarker = QStringLiteral("/storage/v1/object/public/attachments/");
inline const QString kPrivateMarker = QStringLiteral("/storage/v1/object/attachments/");
// Uploaded objects never change under their name: caches may keep them for a year.
inline const QString kCacheForAYear = QStringLiteral("31536000");
// Relative, no "..", no backslash, no scheme or drive, no empty segment, no control characters.
bool isSafe(const QString& path);
// Safe and under one of the folders this application writes ("tv_media/", "transactions/",
// "business_logos/"): the only objects it will ever remove.
bool isOwn(const QString& path);
// The decoded object path of an address of the attachment storage (public or not) of the backend
// at baseUrl, or nothing for any other address or an unsafe path.
std::optional<QString> fromBackendUrl(const QString& url, const QString& baseUrl);
// The same for the current context's configured backend.
std::optional<QString> fromBackendUrl(const QString& url);
// "data:" + media type + ";base64," + Base64.
QString dataUri(const QString& mediaType, const QByteArray& bytes);
// The bytes of a Base64 data URI of any media type, or nothing.
std::optional<QByteArray> decodeDataUri(const QString& uri);
} // namespace media_paths

class EntityMediaService {
public:
    static EntityMediaService& instance();
    // The shared picture addresses of a business travel in the context's cloud-mirror document.
    explicit EntityMediaService(AppContext& context);

    static constexpr int kCloudByteLimit = 30720;
    static constexpr int kLocalCopyLimit = 36;
    static constexpr std::chrono::milliseconds kDownloadLimit{10000};
    static inline const QString kMirrorDomain = QStringLiteral("entity_media");
    static inline const QString kPinPrefix = QStringLiteral("tv_m_pin_");
    static inline const QString kCopyPrefix = QStringLiteral("tv_m_b64_");
    static inline const QString kCopyOrderKey = QStringLiteral("tv_m_lru_v1");
    static inline const QString kUrlPrefix = QStringLiteral("tv_m_url_");

    static QString entityKey(MediaKind kind, const QString& id);
    static QString sanitizeId(const QString& id);
    // 31-bit FNV-1a over the UTF-16 code units, in base 36.
    static QString urlHash(const QString& text);

    // One rung of the shrinking ladder that was taken.
    struct Compressed {
        QByteArray jpeg;
        int side = 0;
        int quality = 0;
    };
    // JPEG bytes of at most kCloudByteLimit where possible (the last rung whatever its size), or
    // nothing for an undecodable picture. byteLimit exists so the ladder can be walked in tests.
    static std::optional<Compressed> compressLadder(const QByteArray& bytes, int byteLimit = kCloudByteLimit);
    static std::optional<QByteArray> compressForCloud(const QByteArray& bytes);

    // The storage path of a picture this service uploaded ("tv_media/..."), or nothing.
    static std::optional<QString> extractManagedStoragePath(const QString& url);

    std::optional<QByteArray> getCachedBytes(const QString& source);
    QCoro::Task<std::optional<QByteArray>> resolveBytes(QString source, QString entityKeyName = {});
    std::optional<QString> getKnownUrlForEntityKey(const QString& key) const;
    std::optional<QString> getCachedEntityUrl(const QString& businessId) const;
    QCoro::Task<std::optional<QString>> getSavedEntityUrl(MediaKind kind, QString id);
    std::optional<QString> getMirroredUrl(const QString& businessId, MediaKind kind, const QString& id) const;

    QCoro::Task<QHash<QString, QString>> syncEntityMediaMirror(QString businessId, bool pullCloud = true);
    // Records, or with no address removes, one entry of the business's mirror map.
    QCoro::Task<> mirrorMediaUrl(QString businessId, QString entityKey, std::optional<QString> url);

    // The new address (web address or data URI), or nothing when the picture cannot be decoded.
    QCoro::Task<std::optional<QString>> uploadCompressedImage(QString entityId, MediaKind kind, QByteArray bytes,
                                                              QString businessId = {}, QString previousUrl = {});
    QCoro::Task<std::optional<QByteArray>> pickImageBytesFromDevice(bool preferCamera = false);
    // Whether a photo can be taken here rather than chosen from the files: not on a desktop, so
    // no page offers a camera.
    static constexpr bool canTakePhotos() { return false; }
    QCoro::Task<> deleteEntityMedia(QString url, QString entityId, MediaKind kind, QString businessId = {});
    // Memory only: the preference store and pending downloads stay.
    void clearAllMemoryCaches();

    // Where the per-business shared documents are loaded from and saved to. Unset, the mirror
    // lives in memory only.
    struct MirrorStore {
        std::function<QCoro::Task<std::optional<QJsonValue>>(QString businessId, QString domain, bool pullCloud)> load;
        std::function<QCoro::Task<>(QString businessId, QString domain, QJsonValue value)> save;
    };
    void setMirrorStore(MirrorStore store) { m_mirrorStore = std::move(store); }

private:
    struct Pending;
    QCoro::Task<> download(QString address, QString key, std::shared_ptr<Pending> pending);
    void saveBytesToLocalCache(const QByteArray& bytes, const QString& key, const QString& source, bool pin);
    void rememberSource(const QString& source, const QString& key, const QByteArray& bytes);
    // The object path of an address of this context's own backend storage, or nothing.
    std::optional<QString> ownBackendPath(const QString& url) const;

    AppContext& m_context;

    QHash<QString, QByteArray> m_bytesBySource;
    QHash<QString, QByteArray> m_bytesByEntity;
    QHash<QString, QString> m_urlByEntity;
    QHash<QString, QHash<QString, QString>> m_mirrorCacheByBiz;
    QHash<QString, std::shared_ptr<Pending>> m_inFlightLoads;
    MirrorStore m_mirrorStore;
};

} // namespace tv
