// talvoro-backend: the server a shop runs so its counters share data, and that tests sync against.
#include "backend_server.h"
#include "migrations.h"
#include "operator_grant.h"
#include "server_role.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdio>
#include <sys/stat.h>

// Runs one of three jobs: preparing the database, changing who holds the operator role, or
// serving. The first two return before a server is built; 0 means success and 1 a failure.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talvoro-backend"));
    const tvb::ServerConfig config = tvb::parseConfig(app.arguments());

    if (config.initDb) {
        try {
            tvb::PgConnection db;
            db.open(config.db);
            // Migration comes first, so that adoptServerRole finds the schema complete.
            const QStringList applied = tvb::migrate(db);
            tvb::adoptServerRole(db, config.appRole, config.appPassword);
            std::fprintf(stderr, "talvoro-backend: schema up to date (%lld file(s) applied), owned by role %s\n",
                         static_cast<long long>(applied.size()), qPrintable(config.appRole));
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "talvoro-backend: --init-db failed: %s\n", e.what());
            return 1;
        }
    }

    if (!config.grantOperator.isEmpty() || !config.revokeOperator.isEmpty()) {
        // A grant takes precedence if both options are given, and the revoke is then not carried
        // out.
        const bool grant = !config.grantOperator.isEmpty();
        const QString email = grant ? config.grantOperator : config.revokeOperator;
        try {
            tvb::PgConnection db;
            db.open(config.db);
            const tvb::OperatorChange change = tvb::changeOperator(db, email, grant);
            const QString line = tvb::describe(change, email);
            // Of the outcomes only a missing account is a failure; AlreadyHeld and NotHeld exit
            // with 0, so a repeated command still succeeds.
            if (change.outcome == tvb::OperatorChange::Outcome::NoAccount) {
                std::fprintf(stderr, "talvoro-backend: %s\n", qPrintable(line));
                return 1;
            }
            std::fprintf(stdout, "talvoro-backend: %s\n", qPrintable(line));
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "talvoro-backend: %s failed: %s\n", grant ? "--grant-operator" : "--revoke-operator", e.what());
            return 1;
        }
    }

    // Stored objects and the generated secret are this server's alone: files 0600, folders 0700.
    ::umask(0077);
    QDir().mkpath(config.dataDir);
    // A folder that was there before keeps its old mode through umask and mkpath, so 0700 is set
    // explicitly.
    QFile::setPermissions(config.dataDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Declared after app, so it is destroyed before app once exec() has returned.
    tvb::BackendServer server(config);
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "talvoro-backend: %s\n", qPrintable(error));
        return 1;
    }
    // The harness reads this line to learn the port.
    std::fprintf(stdout, "listening on %s:%u\n", qPrintable(config.listen.toString()), server.port());
    // Stdout into a pipe is buffered in full and app.exec() blocks, so without the flush the
    // reader would go on waiting for the port.
    std::fflush(stdout);
    return app.exec();
}
