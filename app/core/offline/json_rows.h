#pragma once
// Rows of a local read straight into the JSON form the records read, with no variant map between:
// a read of hundreds of thousands of rows is mostly this.
#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QVariantList>

#include <functional>

namespace tv {

class SqliteConnection;

namespace json_rows {

// Hands each row of the statement to the visitor as a JSON object keyed by column name (NULL as
// null, integers and reals as numbers, text and blobs as text); answers how many rows there were.
qsizetype each(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds, const std::function<void(QJsonObject row)>& visit);

} // namespace json_rows
} // namespace tv
