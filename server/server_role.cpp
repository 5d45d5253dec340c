/*
 * Prepares the server's database role in one transaction, through a setup script and an optional
 * password, and checks at a connection that its role is subject to row security. Failures are
 * thrown as exceptions.
 */
#include "server_role.h"

#include "pg/pg_connection.h"

#include <QtCore/QFile>

#include <libpq-fe.h>

#include <cstring>
#include <stdexcept>

namespace tvb {

namespace {
QByteArray passwordVerifier(PgConnection& db, const QString& role, const QByteArray& password)
{
    // The server's password_encryption decides the method (scram-sha-256 by default).
    char* encrypted = PQencryptPasswordConn(db.raw(), password.constData(), role.toUtf8().constData(), nullptr);
    if (!encrypted)
        throw std::runtime_error("the password could not be encrypted: " + std::string(PQerrorMessage(db.raw())));
    // ALTER ROLE takes no bound parameters, so the verifier is returned as a quoted literal, ready
    // to join the statement.
    char* literal = PQescapeLiteral(db.raw(), encrypted, std::strlen(encrypted));
    PQfreemem(encrypted);
    if (!literal)
        throw std::runtime_error("the password could not be encrypted");
    // Copied first, because libpq's buffer is freed next.
    const QByteArray out(literal);
    PQfreemem(literal);
    return out;
}
} // namespace

void adoptServerRole(PgConnection& db, const QString& role, const QByteArray& password)
{
    QFile script(QStringLiteral(":/sql/setup/server_role.sql"));
    if (!script.open(QIODevice::ReadOnly))
        throw std::runtime_error("the server role script is missing from the program");
    PgTransaction tx(db);
    // The last argument, true, keeps the setting to this transaction, so it must follow the
    // transaction's start and precede the script.
    db.exec("SELECT set_config('tv.server_role', $1, true)", {role.toUtf8()});
    db.execScript(script.readAll());
    if (!password.isEmpty())
        db.exec("ALTER ROLE " + quoteIdent(role) + " PASSWORD " + passwordVerifier(db, role, password));
    tx.commit();
}

void requireServerRole(PgConnection& db)
{
    const PgResult r = db.exec("SELECT current_user, rolsuper OR rolbypassrls FROM pg_roles WHERE rolname = current_user");
    // Either attribute makes the value "t"; a missing row is refused too.
    if (r.rows() != 1 || r.value(0, 1) != "f")
        throw std::runtime_error(QStringLiteral("the database role \"%1\" is a superuser or bypasses row security; connect as the "
                                                "server's own role (see --init-db and --app-role)")
                                     .arg(r.rows() == 1 ? r.text(0, 0) : QString())
                                     .toStdString());
}

} // namespace tvb
