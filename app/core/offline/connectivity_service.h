#pragma once
// Whether the backend can be reached: the operating system's word on the network, confirmed by
// a small query to the backend, since a connected network does not mean the backend answers.
// While the launcher starts this PC's shop server again, the server's folder says so: the
// service is offline meanwhile and probes again once the server is back.
#include <QCoro/QCoroTask>
#include <QtCore/QObject>

#include <chrono>
#include <functional>

class QFileSystemWatcher;

namespace tv {

class AppContext;

class ConnectivityService : public QObject {
    Q_OBJECT
public:
    static ConnectivityService& instance();
    explicit ConnectivityService(AppContext& context) : m_context(context) {}
    static constexpr std::chrono::milliseconds kProbeLimit{2000};
    // While the network is up but the backend does not answer, it is asked again after these
    // (the last one repeating), rather than only at the next network change, which may never come.
    static constexpr std::chrono::milliseconds kProbeAgain[] = {std::chrono::seconds(2), std::chrono::seconds(5), std::chrono::seconds(10),
                                                                std::chrono::seconds(30)};

    // Takes the first reading, then follows the operating system's reports for the life of the
    // context. Throws when the platform offers no connectivity plugin: the start-up sequence
    // then leaves the sync engine stopped.
    QCoro::Task<> initialize();
    // Starts true, so writes made before the first reading already ask for a push.
    bool isOnline() const { return m_online; }
    // The backend is this PC's shop server, and the launcher is starting it again after it died.
    bool shopServerRestarting() const { return m_shopServerRestarting; }
    // Meanwhile: another program holds the port its counters know it by.
    bool shopServerPortTaken() const { return m_shopServerPortTaken; }
    // Runs when the status turns from offline to online; a later call replaces it.
    void setOnReconnected(std::function<void()> callback) { m_onReconnected = std::move(callback); }

    // The backend stopped answering (or answers again) where this service would not hear of it:
    // the network stays up when only the shop server's PC is gone. A probe decides now; one that
    // fails is asked again as after a network report.
    void recheck();

    // Whether a failed probe's error text means the backend was never reached (rather than
    // reached and, say, refused by its access rules).
    static bool meansOffline(const QString& errorText);

signals:
    // Every status update, a repeated one too.
    void onlineChanged(bool online);
    // The status turned from offline to online, at the moment the reconnect callback runs;
    // for everything besides the sync engine that has work waiting for the network.
    void reconnected();

private:
    QCoro::Task<> checkConnectivity();
    QCoro::Task<> verifyInternetAccess();
    void onPlatformReport(bool networkUp);
    void updateStatus(bool online);
    void watchShopServer();
    void onShopServerFolder();
    bool shopServerNoteNamesOurs(bool* portTaken) const;
    void probeAgainLater();

    AppContext& m_context;
    bool m_online = true;
    bool m_watching = false;
    // Counts the operating system's reports: a probe answers only for the report it was started
    // on, so a slow probe of an earlier "up" cannot undo a later "down".
    quint64 m_reports = 0;
    // Probes asked again since the backend last answered or the network last changed.
    int m_probesAgain = 0;
    std::function<void()> m_onReconnected;
    QFileSystemWatcher* m_shopServer = nullptr;
    bool m_shopServerRestarting = false;
    bool m_shopServerPortTaken = false;
    bool m_rechecking = false;
};

} // namespace tv
