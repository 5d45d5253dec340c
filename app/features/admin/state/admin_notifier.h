#pragma once
// The operator's global configuration as this device last saw it.
#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>

namespace tv {

class AdminNotifier {
public:
    struct Cache {
        QJsonObject config; // "maintenance_mode", "broadcast_message", "banners", "announcements"
        qint64 timestamp = 0;
        bool loaded = false;
    };

    // Reads the cached configuration from the preferences, once per run (again while no banner
    // was loaded); never throws.
    static QCoro::Task<> preloadCache();
    static const Cache& cache();
};

} // namespace tv
