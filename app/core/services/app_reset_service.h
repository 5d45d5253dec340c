#pragma once
// Empties what belongs to one user or one business when that changes: the feature stores reset
// and reload, derived figures recompute, per-business caches forget, and on a sign-out the local
// database is wiped. Features join by registering themselves, in the order they must run.
#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace tv {

class AppResetService {
public:
    static AppResetService& instance();

    struct FeatureStore {
        QString name;
        std::function<void()> resetState;
        std::function<QCoro::Task<>()> load;
    };
    void registerStore(FeatureStore store);
    // A derived figure that recomputes on its next read.
    void registerDerived(QString name, std::function<void()> invalidate);
    // A per-business memory cache, emptied on every switch and wipe.
    void registerSessionCache(QString name, std::function<void()> clear);

    // No screen shows rows of the previous business afterwards.
    void resetAllProvidersForBusinessSwitch();
    // Reset, then every store loads the active business; never fails towards the caller.
    QCoro::Task<> reloadAllAppData();
    // Sign-out or another user: starts the wipe of the local data and resets all memory state.
    void clearAllAppData();

private:
    void invalidateDerived();

    QList<FeatureStore> m_stores;
    QList<std::pair<QString, std::function<void()>>> m_derived;
    QList<std::pair<QString, std::function<void()>>> m_caches;
};

} // namespace tv
