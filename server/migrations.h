#pragma once
#include <QtCore/QStringList>

namespace tvb {

class PgConnection;

// Applies the schema files compiled into the program that this database has not seen yet, each
// in its own transaction; answers the names applied.
QStringList migrate(PgConnection& db);

} // namespace tvb
