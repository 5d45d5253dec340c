#pragma once
// The owner's businesses: loaded from the backend and this device's own cache, merged so that
// local edits win, with their logos kept in step; adds, edits and switches the active one.
#include "business_state.h"
#include "core/providers/business_list.h"
#include "core/providers/notifier.h"
#include "core/services/picture_pick.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

namespace tv {

class ProviderScope;

class BusinessNotifier : public StateNotifier<BusinessState> {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kBackendLimit{3000};
    static inline const QString kCacheKey = BusinessList::kCacheKey;

    // Starts a load without waiting for it.
    explicit BusinessNotifier(QObject* parent = nullptr);

    QCoro::Task<> loadBusinesses();

    struct NewBusiness {
        QString name{};
        QString businessType = QStringLiteral("General Store");
        QString address{};
        std::optional<QString> phone{};
        std::optional<QByteArray> logoBytes{};
    };
    // true once the business is stored somewhere (this device's cache, the local database with
    // its sync queue, or the backend); false with errorMessage when it was stored nowhere.
    QCoro::Task<bool> addBusiness(NewBusiness business);
    // The wizard's end: adds the business, then loads the list it now belongs to. false with
    // errorMessage (never empty) when nothing was added.
    QCoro::Task<bool> createBusiness(NewBusiness business);
    // A logo chosen on this device, made small enough to upload; unsupported: not a picture.
    QCoro::Task<PicturePick> pickBusinessLogo();

    struct Edit {
        std::optional<QString> name{};
        std::optional<QString> businessType{};
        std::optional<QString> phone{};
        std::optional<QString> address{};
        bool clearLogo = false;
    };
    static inline const QString kEditRefused = QStringLiteral("Permission denied: Edit not allowed.");
    // Whether this device may change the owner's business profile: the owner's own session only.
    // A screen asks before it uploads a new logo, so a refused save sends nothing anywhere.
    static bool mayEditBusiness();
    // Changes only the business with that id; an edit made offline reaches the backend later
    // through the sync queue. true once this device's row holds the change with its queued
    // upload; false with errorMessage when the device may not edit (kEditRefused), the row was
    // not written, or the backend refused the change.
    QCoro::Task<bool> updateBusiness(QString id, std::optional<QString> logoUrl, Edit edit);

    // Only the owner's own session may delete, and never the last business. The business is
    // gone for good: its backend row, this device's row and cache entry, and it is never made
    // again. Its records stay in this PC's database, no longer shown.
    QCoro::Task<bool> deleteBusiness(QString businessId);
    QCoro::Task<> switchBusiness(QString businessId);

    // Whether the signed-in owner has a business of their own, here or on the backend. The
    // stand-in that a first load makes ("My Business", or the owner's name and "'s Business")
    // does not count, so a new owner is still led to register one.
    QCoro::Task<bool> ownerHasOwnBusiness();
    static bool isStandInName(const QString& name, const QString& ownerFullName);
    // Forgets the owner's business list here (state, caches); the data wipe of a sign-out is
    // AppResetService's.
    QCoro::Task<> clearBusinesses();

private:
    QCoro::Task<std::optional<QString>> getEffectiveUserId();
    QCoro::Task<QList<Business>> readCache(QString userId);
    QCoro::Task<bool> writeCache(QString userId, QList<Business> businesses);
    QCoro::Task<bool> storeLocally(Business business);
    QCoro::Task<QList<Business>> merge(QList<Business> source, QList<Business> local);
    // The businesses listed here but not by the server that just answered are sent again; those
    // it refuses (deleted by their owner on another device) leave the list.
    QCoro::Task<QList<Business>> withoutRetired(QList<Business> merged, QList<Business> remote, QString userId);
    // Counts the adds, edits and deletes that changed the list. A load that began before one of
    // them read the list as it was: it gives way (true) rather than publish that over the change.
    bool changedSince(quint64 changes);
    quint64 m_listChanges = 0;
};

BusinessNotifier& businessProvider(ProviderScope& scope);
BusinessNotifier& businessProvider();

} // namespace tv
