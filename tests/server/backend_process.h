#pragma once
// A second talvoro-backend on the harness's database, started with options of its own (limits,
// timeouts, TLS, a small open-file limit) on a free loopback port, for tests that need a server
// set up differently from the shared one. Killed when it goes.
#include "support/backend_harness.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace tv::test {

struct BackendProcessOptions {
    QStringList arguments;    // more options, e.g. {"--db-pool", "2"}
    QString conninfoSuffix;   // appended to the harness's connection string
    QString scheme = QStringLiteral("http");
    int openFileLimit = 0;    // the hard open-file limit the server starts under (0: inherited)
};

class BackendProcess {
public:
    BackendProcess(const BackendHarness& harness, const BackendProcessOptions& options);
    ~BackendProcess();

    bool started() const { return m_port != 0; }
    QString error() const { return m_error; }
    QString baseUrl() const;
    quint16 port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    // What it logged so far.
    QString log() const;

    // From /proc: the peak resident memory in bytes, CPU seconds used, a line of its limits.
    qint64 peakMemory() const;
    double cpuSeconds() const;
    QString limitLine(const QString& name) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_scheme;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace tv::test
