#pragma once
// A real backend for integration tests: a throwaway PostgreSQL cluster in a temp folder (run as
// the "postgres" user when the tests run as root, since PostgreSQL refuses root), the schema
// applied with --init-db, and talvoro-backend on a free loopback port. One per test process;
// everything is torn down when the process ends.
#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv::test {

class BackendHarness {
public:
    // Starts everything on first use; nullptr (with the reason in *error) when it can't.
    static BackendHarness* instance(QString* error = nullptr);

    QString baseUrl() const { return m_baseUrl; }
    QString conninfo() const { return m_conninfo; }
    static QString publishableKey() { return QStringLiteral("test-publishable-key"); }
    // What signs the sessions, so a second server on the same database takes the same tokens.
    static QString jwtSecret() { return QStringLiteral("test-secret-test-secret-test-secret-0123"); }

    // Runs SQL as the database owner (fixtures, reading the outbox); answers the first column of
    // the first row.
    QString sql(const QString& statement) const;
    // The newest code "mailed" to the address.
    QString lastCodeFor(const QString& email) const;

    // Stops only talvoro-backend (the database keeps running), and starts it again on its port.
    void stopServer();
    bool startServer(QString* error = nullptr);

    void stop();
    ~BackendHarness();

private:
    BackendHarness() = default;
    bool start(QString* error);

    QString m_dir;
    QString m_pgBin;
    QString m_conninfo;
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
