#pragma once
// A real backend for integration tests: a throwaway PostgreSQL cluster in a temp folder (run as
// the "postgres" user when the tests run as root, since PostgreSQL refuses root), the schema
// applied with --init-db, and talvoro-backend on a free loopback port. One per test process;
// everything is torn down when the process ends.
#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

namespace tv::test {

// A second talvoro-backend on the harness's database with the server's own per-client limits;
// stopped when it goes.
class SpareServer {
public:
    ~SpareServer();
    QString baseUrl() const { return m_baseUrl; }

private:
    friend class BackendHarness;
    QString m_baseUrl;
    qint64 m_pid = 0;
};

class BackendHarness {
public:
    // Starts everything on first use; nullptr (with the reason in *error) when it can't.
    static BackendHarness* instance(QString* error = nullptr);

    QString baseUrl() const { return m_baseUrl; }
    QString conninfo() const { return m_conninfo; }
    static QString publishableKey() { return QStringLiteral("test-publishable-key"); }

    // Runs SQL as the database owner (fixtures, reading the outbox); answers the first column of
    // the first row.
    QString sql(const QString& statement) const;
    // The newest code "mailed" to the address.
    QString lastCodeFor(const QString& email) const;

    // Stops only talvoro-backend (the database keeps running), and starts it again on its port.
    void stopServer();
    bool startServer(QString* error = nullptr);
    // The harness raises the per-client limits of its own server; this one keeps the defaults.
    std::unique_ptr<SpareServer> startSpareServer(QString* error = nullptr) const;

    void stop();
    ~BackendHarness();

private:
    BackendHarness() = default;
    bool start(QString* error);
    // Starts talvoro-backend on the database; its port, or 0 with the reason.
    quint16 launchServer(const QString& conninfo, quint16 port, qint64* pid, QString* error) const;

    QString m_dir;
    QString m_pgBin;
    QString m_conninfo;
    QString m_plainConninfo;
    QString m_baseUrl;
    qint64 m_serverPid = 0;
    quint16 m_serverPort = 0;
    bool m_pgStarted = false;
};

// A blocking HTTP call for tests.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
};
HttpAnswer httpCall(const QByteArray& method, const QString& url, const QByteArray& body = {},
                    const QList<QPair<QByteArray, QByteArray>>& headers = {});

} // namespace tv::test
