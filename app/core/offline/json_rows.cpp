#include "json_rows.h"

#include "sqlite_connection.h"

#include <QtCore/QStringList>

namespace tv::json_rows {

qsizetype each(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds, const std::function<void(QJsonObject row)>& visit)
{
    QStringList names;
    return c.eachRow(sql, binds, [&names, &visit](const SqliteCells& cells) {
        const int n = cells.count();
        if (names.isEmpty())
            for (int i = 0; i < n; ++i)
                names << cells.name(i);
        QJsonObject row;
        for (int i = 0; i < n; ++i) {
            switch (cells.kind(i)) {
            case SqliteCells::Kind::null:
                row.insert(names.at(i), QJsonValue::Null);
                break;
            case SqliteCells::Kind::integer:
                row.insert(names.at(i), cells.integer(i));
                break;
            case SqliteCells::Kind::real:
                row.insert(names.at(i), cells.real(i));
                break;
            case SqliteCells::Kind::text:
            case SqliteCells::Kind::blob:
                row.insert(names.at(i), QString::fromUtf8(cells.bytes(i)));
                break;
            }
        }
        visit(std::move(row));
    });
}

} // namespace tv::json_rows
