#pragma once
// The shop server a counter runs for itself when no backend is configured: a PostgreSQL cluster
// and talvoro-backend's files under <data folder>/server, the backend on loopback only. The
// first start makes the cluster, the schema and the keys; later starts reuse them, and a cluster
// that a crash left running (or left a stale lock of) is taken over or started afresh.
#include "pg_cluster.h"

#include <QtCore/QObject>
#include <QtCore/QProcess>

#include <cstdio>
#include <memory>

namespace tvb {

class LocalShopServer : public QObject {
    Q_OBJECT
public:
    // home: the application's data folder; bin: the folder holding talvoro-backend; console:
    // where the backend's console lines go (none: dropped).
    LocalShopServer(const QString& home, const QString& bin, std::FILE* console = stdout, QObject* parent = nullptr);
    // Stops whatever it started.
    ~LocalShopServer() override;

    enum class ClusterStart { Created, Started, Reused, Recovered };

    // Brings up the cluster, the schema and the backend, and waits until /health answers.
    bool start(QString* error);
    void stop();

    QString url() const { return m_url; }
    QString publishableKey() const { return QString::fromLatin1(m_key); }
    ClusterStart clusterStart() const { return m_clusterStart; }
    QString folder() const { return m_folder; }
    QString logFile() const { return m_folder + QStringLiteral("/backend.log"); }
    const PgCluster& cluster() const { return m_cluster; }

private:
    bool bringUpCluster(QString* error);
    bool clusterAnswers() const;
    bool prepareDatabase(QString* error);
    bool startBackend(QString* error);
    bool waitForHealth(QString* error);
    void stopStaleBackend();
    QString clusterOptions() const;
    QString conninfo(const QString& user) const;
    void relayConsole();

    QString m_folder;
    QString m_backendProgram;
    std::FILE* m_console;
    PgCluster m_cluster;
    QByteArray m_key;
    std::unique_ptr<QProcess> m_backend;
    QString m_url;
    ClusterStart m_clusterStart = ClusterStart::Started;
    bool m_clusterUp = false;
};

} // namespace tvb
