#pragma once
// Empties what belongs to one user or one business when that changes: the feature stores reset
// and reload, derived figures recompute, per-business caches forget, the provider scope disposes
// the notifiers it does not keep, and on a sign-out the local database is wiped. Features join
// by registering themselves from their own folder, in the order they must run.
#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace tv {

class AppContext;

class AppResetService {
public:
    static AppResetService& instance();
    explicit AppResetService(AppContext& context) : m_context(context) {}

    // What a store's state belongs to: a business's rows empty on every switch; an account's
    // (its business list, its profile) only when the account signs out.
    enum class Scope { business, account };
    struct FeatureStore {
        QString name;
        std::function<void()> resetState;
        std::function<QCoro::Task<>()> load;
        Scope scope = Scope::business;
        // The synced tables the store shows: when rows of one arrive from the backend, the
        // store loads again (without a reset, so nothing blinks).
        QStringList tables;
        // resetState reads the store again itself: a reload right after the reset asks no
        // second read, which would only overtake the first.
        bool resetReads = false;
        // A sign-out's reset, in place of resetState when set: the account's books are going, so
        // nothing read before it may stay, where a switch's reset may keep what provably holds.
        std::function<void()> signOutState;
    };
    // With an owner the store takes part only while the owner lives, so a notifier made again
    // after a reset is not reset twice through its dead predecessor.
    void registerStore(FeatureStore store, const QObject* owner = nullptr);
    // A derived figure that recomputes on its next read.
    void registerDerived(QString name, std::function<void()> invalidate);
    // A per-business memory cache, emptied on every switch and wipe.
    void registerSessionCache(QString name, std::function<void()> clear);
    // A memory cache of the account's (every business's logo, say), emptied when the account
    // signs out; a switch between its businesses keeps it.
    void registerAccountCache(QString name, std::function<void()> clear);

    // No screen shows rows of the previous business afterwards; the account's stores stay.
    void resetAllProvidersForBusinessSwitch();
    // Reset, then every store loads the active business; never fails towards the caller.
    QCoro::Task<> reloadAllAppData();
    // Sign-out or another user: starts the wipe of the local data and resets every store once.
    void clearAllAppData();
    // The stores showing one of these tables load again: rows of them arrived from the backend,
    // or an action of another store wrote into them (a sale's voucher posting its ledger rows).
    void reloadShowing(const QStringList& tables);

private:
    struct Registered {
        FeatureStore store;
        QPointer<const QObject> owner;
        bool owned = false;
    };
    QList<FeatureStore> liveStores();
    void resetStores(bool signOut);
    void invalidateDerived();

    AppContext& m_context;
    QList<Registered> m_stores;
    QList<std::pair<QString, std::function<void()>>> m_derived;
    QList<std::pair<QString, std::function<void()>>> m_caches;
    QList<std::pair<QString, std::function<void()>>> m_accountCaches;
    bool m_followsPulls = false;
};

} // namespace tv
