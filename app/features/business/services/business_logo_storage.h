#pragma once
// The logo address of every business of this device, shown at once and offline by the sidebar,
// the business list, receipts and reports; published to three cloud places so other devices find
// it, with a "cleared" mark so a removed logo never comes back from one of those copies.
#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace tv {

class AppContext;

class BusinessLogoStorage {
public:
    static BusinessLogoStorage& instance();
    // Joins the context's sign-out: the account's logos leave memory with it.
    explicit BusinessLogoStorage(AppContext& context);

    static inline const QString kLogoPrefix = QStringLiteral("biz_logo_");
    static inline const QString kClearedPrefix = QStringLiteral("biz_logo_cleared_");
    static inline const QString kStaleKey = QStringLiteral("active_business_logo_cached");

    // The object of the small JSON document that carries a business's logo address.
    static QString documentPath(const QString& businessId);

    // Loads the preference-store copies once, then syncs the given or remembered business.
    QCoro::Task<> init(QString businessId = {});
    QCoro::Task<> syncWithCloud(QString businessId);

    std::optional<QString> getLogo(const QString& businessId) const;
    std::optional<QByteArray> getLogoBytesSync(const QString& businessId, const QString& fallbackUrl = {}) const;
    QCoro::Task<bool> isCleared(QString businessId);
    bool isClearedSync(const QString& businessId) const;

    void setOwnerFallbackUrl(const std::optional<QString>& url);
    std::optional<QString> ownerFallbackUrl() const { return m_ownerFallbackUrl; }
    std::optional<QString> activeBusinessId() const { return m_activeBusinessId; }
    bool isLoaded() const { return m_loaded; }

    // An address from the business list: recorded here, not published.
    QCoro::Task<> cacheLogoLocally(QString businessId, QString url);
    // A new logo address: recorded and published to the three cloud places.
    QCoro::Task<> saveLogo(QString businessId, QString url);
    // Compresses, uploads, records and publishes; the new address or nothing.
    QCoro::Task<std::optional<QString>> saveLogoBytes(QString businessId, QByteArray bytes, QString previousUrl = {});
    QCoro::Task<> clearLogo(QString businessId);
    void clearMemoryCaches();

private:
    bool recordLocally(const QString& businessId, const QString& url);
    QCoro::Task<> uploadLogoToCloud(QString businessId, QString url);
    QCoro::Task<std::optional<QString>> findCloudLogo(QString businessId);

    QHash<QString, QString> m_memoryCache;
    QSet<QString> m_clearedBusinesses;
    bool m_loaded = false;
    std::optional<QString> m_activeBusinessId;
    std::optional<QString> m_ownerFallbackUrl;
    // Expires with the storage, so a sign-out during the context's teardown finds nothing to clear.
    std::shared_ptr<const void> m_alive = std::make_shared<int>(0);
};

} // namespace tv
