#pragma once
// The operator's global configuration as this device sees it: the banners and announcements of
// the home, the maintenance flag and the broadcast text. The last document read is kept in the
// preferences, so the next start shows the banners before the network answers.
#include "admin_state.h"
#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>

namespace tv {

class ProviderScope;

class AdminNotifier : public StateNotifier<AdminState> {
    Q_OBJECT
public:
    // The device's copy of the configuration; it outlives the notifier so the first home of a run
    // starts from it.
    struct Cache {
        QJsonObject config; // "maintenance_mode", "broadcast_message", "banners", "announcements"
        QString version;    // the configuration row's created_at
        bool loaded = false;
    };

    AdminNotifier();

    // Reads the cached configuration from the preferences, once per run (again while no banner
    // was loaded); never throws.
    static QCoro::Task<> preloadCache();
    static const Cache& cache();

    // Reads the configuration row from the backend, even when its version is the one held. A call
    // while a load runs returns at once; failures are only logged, and the state keeps what it had.
    QCoro::Task<> loadPublicConfig();
    // Online only: the configuration, unless its version is the one already held.
    QCoro::Task<> refreshAll();

    // Publishes a configuration document and keeps it as the device's copy. Lists the document
    // lacks keep their previous value.
    void applyConfigMap(const QJsonObject& document);

private:
    QCoro::Task<> loadAdminConfig(bool force);

    bool m_loading = false;
};

AdminNotifier& adminProvider(ProviderScope& scope);
AdminNotifier& adminProvider();

} // namespace tv
