/*
 * Turns command-line options and environment variables into one checked ServerConfig, and finds
 * the secret that signs tokens. parseConfig takes the values as text, passes numbers, sizes and
 * durations through small converters that check their range, and hands the mail options to
 * mailSettings. The first unusable value ends the process through die, so a config that is
 * returned has passed the checks made here. loadOrCreateSecret comes after parsing, because it
 * needs the config's jwtSecret and dataDir.
 */
#include "server_config.h"

#include "mail/mime_message.h"
#include "mail/smtp_transport.h"
#include "secret_file.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QThread>
#include <QtCore/QUrl>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tvb {

namespace {
// A variable that is set but empty counts as unset, so it yields the fallback.
QString fromEnv(const char* name, const QString& fallback = {})
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

// Ends the process with status 2 and the reason on stderr. Being noreturn, it lets callers use a
// value right after its check without an else branch.
[[noreturn]] void die(const QString& why)
{
    std::fprintf(stderr, "talvoro-backend: %s\n", qPrintable(why));
    std::exit(2);
}

// "<n>", "<n>K", "<n>M" or "<n>G" (binary units) as bytes; -1 when it is none of those.
qint64 byteCount(const QString& text)
{
    static const QString units = QStringLiteral("KMG");
    QString digits = text.trimmed().toUpper();
    int shift = 0;
    if (!digits.isEmpty() && units.contains(digits.back())) {
        // The position in "KMG" gives the power of 1024: for "20M", M is at index 1, so the shift
        // is 20, the digits are "20" and the result is 20 << 20 = 20971520.
        shift = 10 * (int(units.indexOf(digits.back())) + 1);
        digits.chop(1);
    }
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    // The limit is shifted down before n is shifted up, so the product cannot overflow: with G the
    // largest n is 8589934591. Empty text and a lone suffix such as "K" leave no digits, so the
    // conversion fails and they give -1 too.
    if (!ok || n < 0 || n > (std::numeric_limits<qint64>::max() >> shift))
        return -1;
    return n << shift;
}

// The option's value, else its environment variable's, else the default.
QString valueOf(const QCommandLineParser& p, const QCommandLineOption& o, const char* env, const QString& fallback = {})
{
    // An option given with an empty value still wins over the environment, unlike an empty
    // variable, which falls through to the default.
    return p.isSet(o) ? p.value(o) : fromEnv(env, fallback);
}

// Both bounds are allowed values. Empty text, fractions and numbers too large for an int fail the
// conversion, so they end in the same message as a number out of range.
int wholeNumber(const QString& text, const QString& what, int min, int max)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < min || n > max)
        die(QStringLiteral("%1 takes a whole number from %2 to %3, not %4").arg(what).arg(min).arg(max).arg(text));
    return n;
}

// Seconds, fractions allowed, as milliseconds.
int seconds(const QString& text, const QString& what)
{
    bool ok = false;
    const double s = text.toDouble(&ok);
    // The upper bound is one day; as 86400000 milliseconds it still fits an int.
    if (!ok || s <= 0 || s > 86400)
        die(QStringLiteral("%1 takes a number of seconds, not %2").arg(what, text));
    // Fractions of a millisecond are cut off, so 0.25 gives 250, while 0.0004 would give 0 and is
    // raised to 1. A positive time therefore never turns into zero.
    return qMax(1, int(s * 1000));
}
// Collects the mail options and, when SMTP is configured, checks that they work together. The
// number of attempts and the retry delay are checked in either case, so a bad value there stops
// the program even without a mail server.
MailSettings mailSettings(const QCommandLineParser& p, const QCommandLineOption& url, const QCommandLineOption& user,
                          const QCommandLineOption& passwordFile, const QCommandLineOption& from, const QCommandLineOption& attempts,
                          const QCommandLineOption& retry)
{
    MailSettings m;
    m.smtpUrl = valueOf(p, url, "TALVORO_BACKEND_SMTP_URL").trimmed();
    m.smtpUser = valueOf(p, user, "TALVORO_BACKEND_SMTP_USER");
    m.from = valueOf(p, from, "TALVORO_BACKEND_MAIL_FROM");
    // The default is the one MailSettings itself holds, turned into text so that it takes the same
    // path and range check as a given value.
    m.attempts = wholeNumber(valueOf(p, attempts, "TALVORO_BACKEND_MAIL_ATTEMPTS", QString::number(m.attempts)), QStringLiteral("--mail-attempts"), 1, 100);
    m.retryDelayMs = seconds(valueOf(p, retry, "TALVORO_BACKEND_MAIL_RETRY_DELAY", QStringLiteral("10")), QStringLiteral("--mail-retry-delay"));
    m.smtpPassword = qgetenv("TALVORO_BACKEND_SMTP_PASSWORD");
    // A password file, when named, replaces the password from the environment, even if the file
    // turns out to be empty.
    const QString file = valueOf(p, passwordFile, "TALVORO_BACKEND_SMTP_PASSWORD_FILE");
    if (!file.isEmpty()) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            die(QStringLiteral("cannot read the SMTP password file %1").arg(file));
        m.smtpPassword = f.readAll();
        // Only line ends at the very end are dropped, as editors add them. Spaces stay, since they
        // may belong to the password.
        while (m.smtpPassword.endsWith('\n') || m.smtpPassword.endsWith('\r'))
            m.smtpPassword.chop(1);
    }
    // Without SMTP the URL and sender checks below do not apply, so --mail-from may be left out.
    if (!m.hasSmtp())
        return m;
    const QUrl u(m.smtpUrl, QUrl::StrictMode);
    // Strict parsing refuses malformed URLs instead of repairing them. The host is checked
    // separately because a URL can be valid without one. The message quotes the URL as shownUrl
    // gives it, not the raw text, which could hold a password.
    if (!u.isValid() || (u.scheme() != QLatin1String("smtp") && u.scheme() != QLatin1String("smtps")) || u.host().isEmpty())
        die(QStringLiteral("--smtp-url takes smtp://host:port or smtps://host:port, not %1").arg(SmtpTransport::shownUrl(m.smtpUrl)));
    // A password in the URL would show in the process list and wherever the URL is shown.
    if (!u.password().isEmpty())
        die(QStringLiteral("--smtp-url carries no password: set TALVORO_BACKEND_SMTP_PASSWORD or --smtp-password-file"));
    // A user name inside the URL serves only when neither the option nor the variable gave one. It
    // comes from u, which was parsed before smtpUrl is rewritten below.
    if (m.smtpUser.isEmpty())
        m.smtpUser = u.userName();
    m.smtpUrl = SmtpTransport::shownUrl(m.smtpUrl);
    // Text in which mailAddressOf finds no address is refused like a missing sender, here at
    // startup and not at the first mail.
    if (m.from.isEmpty() || mailAddressOf(m.from).isEmpty())
        die(QStringLiteral("--smtp-url needs --mail-from with the sender's address, as \"Name <address>\" or an address"));
    return m;
}
} // namespace

int defaultDbPool()
{
    // 4 processors give 8 connections, 12 give 12 and 64 give 32.
    return qBound(8, QThread::idealThreadCount(), 32);
}

// Declares the options, lets the parser process the arguments, then fills the config field by
// field. An option on the command line goes before its environment variable, and that before the
// default. Checks run in the order of the code, so of several bad values only the first is
// reported.
ServerConfig parseConfig(const QStringList& arguments)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Talvoro's backend: tables, sign-in, file storage and realtime channels over PostgreSQL, for the\n"
        "counters of one shop or for development. Every option can also come from the environment variable\n"
        "named in brackets."));
    p.addHelpOption();
    const QCommandLineOption listen(QStringLiteral("listen"), "Address to listen on [TALVORO_BACKEND_LISTEN] (default 127.0.0.1).", "addr");
    const QCommandLineOption port(QStringLiteral("port"), "TCP port [TALVORO_BACKEND_PORT] (default 54321; 0 picks a free one).", "n");
    const QCommandLineOption db(QStringLiteral("db"), "libpq connection string of the database [TALVORO_BACKEND_DB].", "conninfo");
    const QCommandLineOption secret(QStringLiteral("jwt-secret"), "Secret that signs access tokens [TALVORO_BACKEND_JWT_SECRET]; generated and kept in the data folder when not given.", "s");
    const QCommandLineOption key(QStringLiteral("publishable-key"), "The key clients send as 'apikey' [TALVORO_BACKEND_PUBLISHABLE_KEY]; when unset any key is accepted.", "k");
    const QCommandLineOption data(QStringLiteral("data-dir"), "Folder for stored objects and the generated secret [TALVORO_BACKEND_DATA] (default ./talvoro-backend-data).", "dir");
    const QCommandLineOption init(QStringLiteral("init-db"), "Create or migrate the database schema, then exit.");
    const QCommandLineOption grantOperator(QStringLiteral("grant-operator"),
        "Give the account that signs in with this e-mail address the operator role (the service's console), then exit.", "e-mail");
    const QCommandLineOption revokeOperator(QStringLiteral("revoke-operator"),
        "Take the operator role from the account with this e-mail address, then exit.", "e-mail");
    const QCommandLineOption appRole(QStringLiteral("app-role"),
        "The server's own database role [TALVORO_BACKEND_APP_ROLE] (default talvoro_backend). --init-db creates it and makes it the\n"
        "schema's owner, with the password in TALVORO_BACKEND_APP_PASSWORD when that is set; the server connects as it.", "name");
    const QCommandLineOption quota(QStringLiteral("storage-quota"), "Bytes of stored files per account [TALVORO_BACKEND_STORAGE_QUOTA] (default 1G; K, M, G suffixes).", "bytes");
    const QCommandLineOption uploadLimit(QStringLiteral("storage-upload-limit"), "Largest file one upload may store [TALVORO_BACKEND_STORAGE_UPLOAD_LIMIT] (default 20M).", "bytes");
    const QCommandLineOption pool(QStringLiteral("db-pool"), QStringLiteral("Database connections serving requests side by side [TALVORO_BACKEND_DB_POOL] (default one per processor, from 8 to 32: %1 here).").arg(defaultDbPool()), "n");
    const QCommandLineOption statementTimeout(QStringLiteral("statement-timeout"), "Seconds a database statement may run [TALVORO_BACKEND_STATEMENT_TIMEOUT] (default 15).", "s");
    const QCommandLineOption requestTimeout(QStringLiteral("request-timeout"), "Seconds for a whole request to arrive, from its first byte, and for each step of its answer [TALVORO_BACKEND_REQUEST_TIMEOUT] (default 30).", "s");
    const QCommandLineOption idleTimeout(QStringLiteral("idle-timeout"), "Seconds a kept-alive connection may wait for its next request [TALVORO_BACKEND_IDLE_TIMEOUT] (default 120).", "s");
    const QCommandLineOption perClient(QStringLiteral("max-client-connections"), "Open connections allowed from one client address [TALVORO_BACKEND_MAX_CLIENT_CONNECTIONS] (default 128).", "n");
    const QCommandLineOption perClientSlow(QStringLiteral("max-client-slow-requests"), "Requests of one client address still arriving after 2 seconds; past it the next is refused [TALVORO_BACKEND_MAX_CLIENT_SLOW_REQUESTS] (default 8).", "n");
    const QCommandLineOption allSlow(QStringLiteral("max-slow-requests"), "Requests of all clients still arriving after 2 seconds; past it the next is refused [TALVORO_BACKEND_MAX_SLOW_REQUESTS] (default 256).", "n");
    const QCommandLineOption perClientRequests(QStringLiteral("max-client-requests"), "Requests of one signed-in session, or without one of one client address, served side by side [TALVORO_BACKEND_MAX_CLIENT_REQUESTS] (default 1: one at a time, in the order they arrive).", "n");
    const QCommandLineOption changesRound(QStringLiteral("realtime-round"), "Seconds between looks for row changes made outside this server's requests (a console, a job), which realtime then delivers [TALVORO_BACKEND_REALTIME_ROUND] (default 0.25); changes made by requests go out as they commit.", "s");
    const QCommandLineOption tlsCert(QStringLiteral("tls-cert"), "PEM certificate (chain) to serve HTTPS and WSS with [TALVORO_BACKEND_TLS_CERT]; needs --tls-key.", "file");
    const QCommandLineOption tlsKey(QStringLiteral("tls-key"), "PEM private key of the certificate [TALVORO_BACKEND_TLS_KEY].", "file");
    const QCommandLineOption smtpUrl(QStringLiteral("smtp-url"),
        "Mail server for sign-in codes, smtp://host:port (STARTTLS, required unless the host is this PC) or smtps://host:port\n"
        "[TALVORO_BACKEND_SMTP_URL]. Without it a server listening on loopback shows each code on its console, and any other\n"
        "leaves codes in auth.outbox.", "url");
    const QCommandLineOption smtpUser(QStringLiteral("smtp-user"), "User name at the mail server [TALVORO_BACKEND_SMTP_USER]; its password comes from TALVORO_BACKEND_SMTP_PASSWORD or --smtp-password-file.", "name");
    const QCommandLineOption smtpPasswordFile(QStringLiteral("smtp-password-file"), "File holding the mail server's password [TALVORO_BACKEND_SMTP_PASSWORD_FILE].", "file");
    const QCommandLineOption mailFrom(QStringLiteral("mail-from"), "Sender of the mail, \"Name <address>\" or an address [TALVORO_BACKEND_MAIL_FROM]; needed with --smtp-url.", "mailbox");
    const QCommandLineOption mailAttempts(QStringLiteral("mail-attempts"), "Tries of one mail before it is marked failed [TALVORO_BACKEND_MAIL_ATTEMPTS] (default 6).", "n");
    const QCommandLineOption mailRetry(QStringLiteral("mail-retry-delay"), "Seconds before a mail is tried again, doubling after each try [TALVORO_BACKEND_MAIL_RETRY_DELAY] (default 10).", "s");
    // An option has to be in this list before process() runs; one declared above but left out here
    // would be refused as unknown.
    p.addOptions({listen, port, db, secret, key, data, init, grantOperator, revokeOperator, appRole, quota, uploadLimit, pool, statementTimeout, requestTimeout, idleTimeout, perClient, perClientSlow, allSlow, perClientRequests, changesRound, tlsCert, tlsKey,
                  smtpUrl, smtpUser, smtpPasswordFile, mailFrom, mailAttempts, mailRetry});
    // process() itself prints and exits for --help, for unknown options and for an option lacking
    // its value, so the code below runs only on arguments that parsed.
    p.process(arguments);

    ServerConfig c;
    const QString address = p.isSet(listen) ? p.value(listen) : fromEnv("TALVORO_BACKEND_LISTEN", QStringLiteral("127.0.0.1"));
    // setAddress takes a numeric IPv4 or IPv6 address and looks up no names, so a host name ends
    // here.
    if (!c.listen.setAddress(address))
        die(QStringLiteral("not an address: %1").arg(address));
    bool ok = false;
    const QString portText = p.isSet(port) ? p.value(port) : fromEnv("TALVORO_BACKEND_PORT", QStringLiteral("54321"));
    const uint n = portText.toUInt(&ok);
    // The range is checked before the value is narrowed to 16 bits; otherwise 65536 would wrap to
    // 0, which means any free port.
    if (!ok || n > 65535)
        die(QStringLiteral("not a port: %1").arg(portText));
    c.port = quint16(n);
    c.db = p.isSet(db) ? p.value(db) : fromEnv("TALVORO_BACKEND_DB");
    // Stays empty when neither source gives a secret, which loadOrCreateSecret takes as the sign
    // to use the file in dataDir.
    c.jwtSecret = (p.isSet(secret) ? p.value(secret) : fromEnv("TALVORO_BACKEND_JWT_SECRET")).toUtf8();
    c.publishableKey = p.isSet(key) ? p.value(key) : fromEnv("TALVORO_BACKEND_PUBLISHABLE_KEY");
    // A relative folder is resolved against the working directory now, so a later change of
    // directory does not move the data.
    c.dataDir = QDir(p.isSet(data) ? p.value(data) : fromEnv("TALVORO_BACKEND_DATA", QStringLiteral("talvoro-backend-data"))).absolutePath();
    c.initDb = p.isSet(init);
    c.grantOperator = p.value(grantOperator).trimmed();
    c.revokeOperator = p.value(revokeOperator).trimmed();
    // The three flags add up as 0 or 1 each, so a sum above 1 means that at least two were asked
    // for.
    if (p.isSet(grantOperator) + p.isSet(revokeOperator) + c.initDb > 1)
        die(QStringLiteral("--init-db, --grant-operator and --revoke-operator each run on their own"));
    // value() of an option not given is empty as well, so an empty address given explicitly must
    // be refused here; afterwards the string alone tells whether the action was requested.
    if ((p.isSet(grantOperator) && c.grantOperator.isEmpty()) || (p.isSet(revokeOperator) && c.revokeOperator.isEmpty()))
        die(QStringLiteral("--grant-operator and --revoke-operator take the account's e-mail address"));
    c.appRole = p.isSet(appRole) ? p.value(appRole) : fromEnv("TALVORO_BACKEND_APP_ROLE", c.appRole);
    // One leading character and up to 62 more make 63, the longest name PostgreSQL keeps by
    // default. Lower case only, so its folding of unquoted names does not change the role's name.
    static const QRegularExpression roleName(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!roleName.match(c.appRole).hasMatch())
        die(QStringLiteral("not a role name (lower-case letters, digits, _): %1").arg(c.appRole));
    c.appPassword = qgetenv("TALVORO_BACKEND_APP_PASSWORD");
    // The fallback is already in bytes and skips the text parsing. A given size must be above
    // zero, so "0" is refused here although byteCount accepts it.
    const auto size = [&](const QCommandLineOption& o, const char* env, qint64 fallback) {
        if (!p.isSet(o) && qEnvironmentVariableIsEmpty(env))
            return fallback;
        const QString text = p.isSet(o) ? p.value(o) : fromEnv(env);
        const qint64 n = byteCount(text);
        if (n <= 0)
            die(QStringLiteral("not a size: %1").arg(text));
        return n;
    };
    c.storageQuota = size(quota, "TALVORO_BACKEND_STORAGE_QUOTA", c.storageQuota);
    c.storageUploadLimit = size(uploadLimit, "TALVORO_BACKEND_STORAGE_UPLOAD_LIMIT", c.storageUploadLimit);
    c.dbPool = wholeNumber(valueOf(p, pool, "TALVORO_BACKEND_DB_POOL", QString::number(defaultDbPool())), QStringLiteral("--db-pool"), 1, 256);
    // This default and those below are text that goes through the same converters as given values.
    // They overwrite the initial values in ServerConfig, so a changed default has to be changed
    // here, there and in the option's help text.
    c.statementTimeoutMs = seconds(valueOf(p, statementTimeout, "TALVORO_BACKEND_STATEMENT_TIMEOUT", QStringLiteral("15")), QStringLiteral("--statement-timeout"));
    c.requestTimeoutMs = seconds(valueOf(p, requestTimeout, "TALVORO_BACKEND_REQUEST_TIMEOUT", QStringLiteral("30")), QStringLiteral("--request-timeout"));
    c.idleTimeoutMs = seconds(valueOf(p, idleTimeout, "TALVORO_BACKEND_IDLE_TIMEOUT", QStringLiteral("120")), QStringLiteral("--idle-timeout"));
    c.maxClientConnections = wholeNumber(valueOf(p, perClient, "TALVORO_BACKEND_MAX_CLIENT_CONNECTIONS", QStringLiteral("128")),
                                         QStringLiteral("--max-client-connections"), 1, 1000000);
    c.maxClientSlowRequests = wholeNumber(valueOf(p, perClientSlow, "TALVORO_BACKEND_MAX_CLIENT_SLOW_REQUESTS", QStringLiteral("8")),
                                          QStringLiteral("--max-client-slow-requests"), 1, 1000000);
    c.maxSlowRequests = wholeNumber(valueOf(p, allSlow, "TALVORO_BACKEND_MAX_SLOW_REQUESTS", QStringLiteral("256")),
                                    QStringLiteral("--max-slow-requests"), 1, 1000000);
    c.maxClientRequests = wholeNumber(valueOf(p, perClientRequests, "TALVORO_BACKEND_MAX_CLIENT_REQUESTS", QStringLiteral("1")),
                                      QStringLiteral("--max-client-requests"), 1, 256);
    c.changesRoundMs = seconds(valueOf(p, changesRound, "TALVORO_BACKEND_REALTIME_ROUND", QStringLiteral("0.25")), QStringLiteral("--realtime-round"));
    c.tlsCert = valueOf(p, tlsCert, "TALVORO_BACKEND_TLS_CERT");
    c.tlsKey = valueOf(p, tlsKey, "TALVORO_BACKEND_TLS_KEY");
    // Unequal emptiness means exactly one of the two was given; both or neither pass.
    if (c.tlsCert.isEmpty() != c.tlsKey.isEmpty())
        die(QStringLiteral("--tls-cert and --tls-key go together"));
    // This holds for --init-db and the operator options too, since they go through the same
    // parsing.
    if (c.db.isEmpty())
        die(QStringLiteral("no database given (--db or TALVORO_BACKEND_DB)"));
    c.mail = mailSettings(p, smtpUrl, smtpUser, smtpPasswordFile, mailFrom, mailAttempts, mailRetry);
    return c;
}

// A configured secret is returned as it is and no file is touched. Otherwise the file's secret is
// used, which stays the same over restarts, so tokens signed earlier can still be verified.
QByteArray loadOrCreateSecret(const ServerConfig& config)
{
    if (!config.jwtSecret.isEmpty())
        return config.jwtSecret;
    QString error;
    const QByteArray secret = readOrCreateSecretFile(config.dataDir + QStringLiteral("/jwt_secret"), &error);
    // An empty result is the only sign of failure, and error then holds the reason.
    if (secret.isEmpty())
        die(error);
    return secret;
}

} // namespace tvb
