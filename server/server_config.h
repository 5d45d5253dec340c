#pragma once
// What talvoro-backend is told on its command line or in its environment.
#include "mail/mail_settings.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

namespace tvb {

// Database connections for requests: one per processor the server may use, from 8 (what a small
// shop's PC serves its counters with) to 32, well inside PostgreSQL's default of 100 connections.
// Past the processors more connections only wait on each other: every change's transaction takes
// PostgreSQL's one lock for change notices as it commits, and 16 connections on 8 busy cores
// served fewer requests than 8.
int defaultDbPool();

struct ServerConfig {
    QHostAddress listen{QHostAddress::LocalHost};
    quint16 port = 54321;
    QString db;            // libpq connection string
    QByteArray jwtSecret;  // generated and kept in the data folder when not given
    QString publishableKey;
    QString dataDir;
    bool initDb = false;
    // --grant-operator / --revoke-operator: the e-mail address of the account, then exit.
    QString grantOperator;
    QString revokeOperator;

    // The server's own database role, which --init-db creates and makes the schema's owner; its
    // password comes from the environment only, so it never shows in a process list.
    QString appRole = QStringLiteral("talvoro_backend");
    QByteArray appPassword;

    // Stored files: bytes kept per account, and bytes per upload.
    qint64 storageQuota = qint64(1) << 30;
    qint64 storageUploadLimit = qint64(20) << 20;
    int dbPool = defaultDbPool();     // database connections, each serving one request at a time
    int statementTimeoutMs = 15000;   // longest a statement may run
    int requestTimeoutMs = 30000;     // for a whole request to arrive, and for each step of its answer
    int idleTimeoutMs = 120000;       // for a kept-alive connection to send its next request
    int maxClientConnections = 128;   // open connections of one client address
    int maxClientSlowRequests = 8;    // requests of one client address still arriving after 2 s
    int maxSlowRequests = 256;        // such requests of all clients together
    int maxClientRequests = 1;        // requests of one session (without one, of one client address) running at once
    int changesRoundMs = 250;         // how often realtime looks for row changes made outside this server's requests
    QString tlsCert;                  // PEM files: with both, the server speaks HTTPS and WSS only
    QString tlsKey;
    MailSettings mail;                // how sign-in codes reach people
};

// Parses the arguments (each option also read from its environment variable); exits the
// process for --help and for unusable values.
ServerConfig parseConfig(const QStringList& arguments);

// The secret from the config, else the one kept in the data folder (created on first use,
// readable only by this user).
QByteArray loadOrCreateSecret(const ServerConfig& config);

} // namespace tvb
