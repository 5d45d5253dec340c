#pragma once
// A PostgreSQL cluster kept in a folder of its own: made with initdb, run with pg_ctl, reached on
// a unix socket in that folder. PostgreSQL refuses to run as root, so as root (containers, CI)
// every tool runs as the "postgres" system user, who then owns the folder.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tvb {

class PgCluster {
public:
    // The cluster lives in dir/data, its log in dir/postgres.log, its socket in dir.
    explicit PgCluster(QString dir);

    // The newest installed PostgreSQL's programs; empty when none is installed.
    static QString binaries();

    QString dir() const { return m_dir; }
    QString dataDir() const { return m_dir + QStringLiteral("/data"); }
    bool exists() const;

    // Creates the folder and gives it to the user PostgreSQL runs as.
    bool prepare(QString* error) const;
    // initdb: the superuser "postgres", UTF-8, trusted local connections (the socket's folder is
    // what keeps others out). Without durable, nothing waits for the disk (tests).
    bool init(bool durable, QString* error) const;

    enum class State { Stopped, Running, Stale };
    // Stale: its lock file names a server that is gone (a crash).
    State state() const;
    // Starts it with these server options ("-k <dir> -p <port> ..."), waiting until it accepts.
    bool start(const QString& options, QString* error) const;
    bool restart(const QString& options, QString* error) const;
    // mode: "fast" (ends sessions, then a clean shutdown) or "immediate".
    bool stop(const QString& mode, QString* error = nullptr) const;

    // A libpq connection string to the cluster's socket in its folder.
    QString conninfo(int port, const QString& database, const QString& user) const;

    // A path as one word of the server options that pg_ctl hands to the shell; empty for a path
    // PostgreSQL cannot take as a socket folder (a comma splits that list).
    static QString optionWord(const QString& path);

    // A PostgreSQL program as the user PostgreSQL runs as; its output in *output.
    bool run(const QString& program, const QStringList& arguments, QString* output) const;

private:
    QString m_dir;
    QString m_bin;
};

} // namespace tvb
