#pragma once
// Reading a business's catalogue attributes from the local file, telling a failed read from an
// empty table: the starter set is written only where the table is known to hold no unit.
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class SqliteConnection;

namespace item_attribute_rows {

// The business's rows that are not waiting for deletion, by name; throws when the file cannot be
// read.
QList<QJsonObject> readLocal(SqliteConnection& c, const QString& businessId);

} // namespace item_attribute_rows

} // namespace tv
