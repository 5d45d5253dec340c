#pragma once
// The shop server a counter runs for itself when no backend is configured: a PostgreSQL cluster
// and talvoro-backend's files under <data folder>/server, the backend on loopback only. The
// first start makes the cluster, the schema and the keys; later starts reuse them, and a cluster
// that a crash left running (or left a stale lock of) is taken over or started afresh. Once up,
// a backend or cluster that dies is started again on the same address after a growing wait, and
// a file in the folder says so meanwhile, for the application's window. Its port is chosen at the
// first start and kept in the folder, so counters find it at the same address every time.
// While the owner lets the shop's network in (a file in the folder says so), it listens there at
// the same port with TLS, showing a certificate it made once; otherwise on loopback, plain HTTP.
#include "pg_cluster.h"
#include "restart_backoff.h"
#include "shop_certificate.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QObject>
#include <QtCore/QProcess>
#include <QtCore/QTimer>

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

    // Brings up the cluster, the schema and the backend, and waits until /health answers. When
    // another program holds the kept port, it fails saying so and keeps trying that port
    // (waitingForPort()), with the restart note in the folder meanwhile.
    bool start(QString* error);
    bool waitingForPort() const { return m_portTaken; }
    void stop();

    // Where this PC's own application reaches it: loopback, over https while on the network.
    QString url() const { return m_url; }
    // Whether it listens on the shop's network, and then the certificate it shows there.
    bool onNetwork() const { return m_onNetwork; }
    QString fingerprint() const { return m_onNetwork ? m_certificate.fingerprint : QString(); }
    QString publishableKey() const { return QString::fromLatin1(m_key); }
    ClusterStart clusterStart() const { return m_clusterStart; }
    QString folder() const { return m_folder; }
    QString logFile() const { return m_folder + QStringLiteral("/backend.log"); }
    QString portFile() const { return m_folder + QStringLiteral("/port"); }
    const PgCluster& cluster() const { return m_cluster; }

signals:
    // A line for the launcher's terminal (a restart, a folder made owner-only); the log has it too.
    void said(const QString& line);

private:
    bool bringUpCluster(QString* error);
    bool clusterAnswers() const;
    bool prepareDatabase(QString* error);
    // port 0: any free one; otherwise the kept one, which the application talks to.
    bool startBackend(int port, QString* error);
    bool waitForHealth(QString* error);
    // Ends a running backend, waiting for it (killed after 15 s), and relays what it said.
    void stopBackend();
    void watchChoice();
    // Reads the owner's choice and, on the network, makes or reads the certificate.
    bool readNetworkChoice(QString* error);
    // The backend again after the owner changed the choice.
    void followNetworkChoice();
    void stopStaleBackend();
    QString clusterOptions() const;
    QString conninfo(const QString& user) const;
    QString addressOf(int port) const;
    void relayConsole();
    void say(const QString& line);

    // What keeps the server up after start.
    void onBackendEnded();
    void checkCluster();
    bool postmasterAlive() const;
    void scheduleRestart(const QString& why);
    void restart();
    bool restartCluster(QString* error);

    QString m_folder;
    QString m_backendProgram;
    std::FILE* m_console;
    PgCluster m_cluster;
    QByteArray m_key;
    std::unique_ptr<QProcess> m_backend;
    QString m_url;
    ClusterStart m_clusterStart = ClusterStart::Started;
    bool m_clusterUp = false;
    QString m_restartFile;
    QString m_networkFile;
    QString m_certFile;
    QString m_keyFile;
    bool m_wantsNetwork = false;  // the owner's choice as last read
    bool m_onNetwork = false;
    ShopCertificate m_certificate;
    QFileSystemWatcher m_choiceWatch;
    int m_port = 0;
    bool m_portTaken = false;
    bool m_stopping = false;
    bool m_restarting = false;
    RestartBackoff m_backoff;
    QElapsedTimer m_upSince;
    QTimer m_clusterWatch;
    QTimer m_restartTimer;
};

} // namespace tvb
