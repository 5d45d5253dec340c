#pragma once
// The picture address of each product, per business, so a product row that arrives without one
// still shows its picture. Kept in memory, in the preferences (one entry per business) and in one
// JSON file per business in object storage, through which the devices of a business share it.
// A business's map holds only its own products and only ever travels to its own file. A removed
// picture leaves a tombstone (the address removed) in the preferences and the file, so neither a
// copy of the file made before the removal, nor a stale row, nor another counter brings it back;
// a new address for the product lifts it.
#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <chrono>
#include <memory>
#include <optional>

class QObject;

namespace tv {

class AppContext;

class ProductImageStorage {
public:
    static ProductImageStorage& instance();
    explicit ProductImageStorage(AppContext& context);
    ~ProductImageStorage();

    // Followed by the business id: the preference entry holding that business's map as JSON.
    static inline const QString kPrefPrefix = QStringLiteral("prod_img_");
    // Followed by the business id: the business's tombstones (product id → address removed) as JSON.
    static inline const QString kRemovedPrefPrefix = QStringLiteral("product_image_removals_");
    // The cloud file's member holding the tombstones; builds that know none skip it, as it is no address.
    static inline const QString kRemovedKey = QStringLiteral("_removed");
    // A burst of changes goes out as one upload, this long after the last of them.
    static constexpr std::chrono::milliseconds kUploadDelay{500};
    static QString cloudPath(const QString& businessId);

    // Once per run: reports what the preferences held, then syncs the business last synced, if any.
    QCoro::Task<> init();

    // The address known for a product of the business, or none. From memory only.
    std::optional<QString> getImage(const QString& businessId, const QString& productId) const;
    int imageCount(const QString& businessId) const;
    // The business's whole map (product id → address), a cheap shared copy for a worker to read.
    QHash<QString, QString> images(const QString& businessId) const { return m_images.value(businessId); }
    // Every business's map (business id → product id → address), shared the same way.
    QHash<QString, QHash<QString, QString>> allImages() const { return m_images; }

    // An empty business or product id, or a blank address, changes nothing.
    QCoro::Task<> saveImage(QString businessId, QString productId, QString url);
    // Many addresses at once (a pull of the catalogue): one preference write, one upload.
    void rememberImages(const QString& businessId, const QHash<QString, QString>& urls);
    // Forgets the address and keeps a tombstone of it, so it does not come back from elsewhere;
    // shownUrl is the address the product showed, for one this map did not hold (without either,
    // the tombstone stands for any address until a picture is chosen here again).
    QCoro::Task<> removeImage(QString businessId, QString productId, std::optional<QString> shownUrl = std::nullopt);
    // Whether the address was removed from the product here or on another counter (an empty
    // tombstone stands for any address).
    bool isRemoved(const QString& businessId, const QString& productId, const QString& url) const;

    // Cloud entries win for products known on both sides; products known only here are added to
    // the file. Offline it does nothing.
    QCoro::Task<> syncWithCloud(QString businessId);

private:
    void loadPreferences();
    // Sets the entry when it differs; true when it changed.
    bool put(const QString& businessId, const QString& productId, const QString& url);
    // An address learned from elsewhere: refused when it is the one removed, else put, and a
    // tombstone of another address is lifted. true when the map changed.
    bool putLearned(const QString& businessId, const QString& productId, const QString& url);
    void storePreferences(const QString& businessId);
    // The file's document: the addresses and, when there are any, the tombstones.
    QJsonObject fileDocumentOf(const QString& businessId) const;
    void scheduleUpload(const QString& businessId);
    void uploadPending();
    QCoro::Task<> uploadToCloud(QString businessId, QJsonObject document);
    QJsonObject documentOf(const QString& businessId) const;

    AppContext& m_context;
    QHash<QString, QHash<QString, QString>> m_images; // business id → product id → address
    QHash<QString, QHash<QString, QString>> m_removed; // business id → product id → address removed
    bool m_initialized = false;
    std::optional<QString> m_lastSynced;
    QSet<QString> m_pendingUploads;
    int m_uploadGeneration = 0;
    // The upload timer's owner: timers die with it, so none fires after the store is gone.
    std::unique_ptr<QObject> m_timerOwner;
};

} // namespace tv
