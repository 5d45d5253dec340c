#pragma once
// The database role the server runs as: made the owner of the schema by --init-db, and checked
// when the server starts.
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tvb {

class PgConnection;

// Creates the role when it is missing (a login of no special rights), hands it the schema and
// its policies, and sets its password when one is given (stored as a SCRAM verifier computed
// here, so the password itself never reaches the database). Needs a superuser connection.
void adoptServerRole(PgConnection& db, const QString& role, const QByteArray& password);

// Throws unless the connection's role is held to row security: no superuser, no bypass.
void requireServerRole(PgConnection& db);

} // namespace tvb
