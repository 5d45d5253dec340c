#pragma once
// A real backend for integration tests: a throwaway PostgreSQL cluster in a temp folder (run as
// the "postgres" user when the tests run as root, since PostgreSQL refuses root), the schema
// applied with --init-db, and talvoro-backend on a free loopback port, connected as the server's
// own role as a shop runs it. One per test process; everything is torn down when the process ends.
#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class QProcess;
namespace tvb {
class PgCluster;
}

namespace tv::test {

// A second talvoro-backend; stopped when it goes.
class SpareServer {
public:
    ~SpareServer();
    QString baseUrl() const { return m_baseUrl; }
    // What it printed on its console (standard output) after its port, and its log (standard error).
    QString console();
    QString log() const;
    qint64 pid() const { return m_pid; }

private:
    friend class BackendHarness;
    QString m_baseUrl;
    qint64 m_pid = 0;
    std::unique_ptr<QProcess> m_process;
    QString m_console;
    QString m_logFile;
};

// How a spare server differs from the usual one.
struct SpareOptions {
    QString database;                               // empty: the harness's database
    bool defaultLimits = true;                      // the server's own per-client limits, not the harness's raised ones
    QStringList arguments;                          // on top of the usual ones
    QList<QPair<QString, QString>> environment;     // on top of the test's own
};

class BackendHarness {
public:
    // Starts everything on first use; nullptr (with the reason in *error) when it can't.
    static BackendHarness* instance(QString* error = nullptr);
    // PostgreSQL flushes every commit to disk before it answers, as a shop's server does; the
    // tests leave it off, which hides the commits' cost. Takes effect when called before the
    // first instance() (benches call it first thing).
    static void flushCommits();

    QString baseUrl() const { return m_baseUrl; }
    // The superuser's connection (schema set-up, fixtures, baselines).
    QString conninfo() const { return m_conninfo; }
    // The connection the server itself uses, as its own role.
    QString serverConninfo() const;
    static QString serverRole() { return QStringLiteral("talvoro_backend"); }
    // The server's data folder (stored objects under storage/).
    QString dataDir() const { return m_dir + QStringLiteral("/backend-data"); }
    static QString publishableKey() { return QStringLiteral("test-publishable-key"); }
    // The server's token secret, so a test can sign a session of its own making (one that
    // expires in seconds).
    static QByteArray jwtSecret() { return QByteArrayLiteral("test-secret-test-secret-test-secret-0123"); }
    static QString signToken(const QJsonObject& claims);

    // Runs SQL as the superuser (fixtures, reading the outbox), in the server's database unless
    // another is named; answers the first column of the first row.
    QString sql(const QString& statement, const QString& database = {}) const;
    // The same as the server's own role, outside any request.
    QString serverSql(const QString& statement, const QString& database = {}) const;

    // Runs talvoro-backend to its end with these arguments (and extra environment variables).
    struct Run {
        int exitCode = -1;
        QString output;
    };
    Run runBackend(const QStringList& arguments, const QList<QPair<QString, QString>>& environment = {}) const;
    // The newest code "mailed" to the address.
    QString lastCodeFor(const QString& email) const;
    // Gives the account the operator role, or takes it away, as the server's administrator does
    // (outside any request); false when no such account exists.
    bool grantOperator(const QString& userId) const;
    bool revokeOperator(const QString& userId) const;

    // Stops only talvoro-backend (the database keeps running), and starts it again on its port.
    void stopServer();
    bool startServer(QString* error = nullptr);
    // Starts the server again with these options on top of the usual ones (none: the usual server).
    bool restartServer(const QStringList& extraArguments = {}, QString* error = nullptr);
    // Restarts PostgreSQL under the running server: every connection to it is cut.
    bool restartPostgres(QString* error = nullptr);
    // The harness raises the per-client limits of its own server; this one keeps the defaults.
    std::unique_ptr<SpareServer> startSpareServer(QString* error = nullptr) const;
    std::unique_ptr<SpareServer> startSpareServer(const SpareOptions& options, QString* error = nullptr) const;
    // A database of its own in the cluster with the schema applied, for servers whose work must
    // not meet the usual server's; dropped first when it exists.
    bool createDatabase(const QString& name, QString* error = nullptr) const;

    void stop();
    ~BackendHarness();

private:
    BackendHarness() = default;
    bool start(QString* error);
    QString psql(const QString& conninfo, const QString& statement) const;
    // Starts talvoro-backend on the database; its port, or 0 with the reason. The process is the
    // caller's.
    quint16 launchServer(const QString& conninfo, quint16 port, const SpareOptions& options, const QString& logFile,
                         QProcess** process, QString* error) const;

    QString m_dir;
    std::unique_ptr<tvb::PgCluster> m_cluster;
    QString m_pgBin;
    QString m_pgOptions;
    QString m_conninfo;
    QString m_plainConninfo;
    QString m_baseUrl;
    qint64 m_serverPid = 0;
    quint16 m_serverPort = 0;
    QStringList m_extraArguments;
    bool m_pgStarted = false;
};

// A blocking HTTP call for tests.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [k, v] : headers)
            if (k.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }
};
HttpAnswer httpCall(const QByteArray& method, const QString& url, const QByteArray& body = {},
                    const QList<QPair<QByteArray, QByteArray>>& headers = {});

} // namespace tv::test
