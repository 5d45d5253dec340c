#pragma once
// Whether this device is online, from the operating system's connectivity plugin.
#include <QCoro/QCoroTask>
#include <QtCore/QObject>

namespace tv {

class ConnectivityService : public QObject {
    Q_OBJECT
public:
    static ConnectivityService& instance();

    // Starts watching; fails when the platform offers no connectivity plugin.
    QCoro::Task<> initialize();
    bool isOnline() const { return m_online; }

signals:
    void onlineChanged(bool online);

private:
    bool m_online = false;
    bool m_watching = false;
};

} // namespace tv
