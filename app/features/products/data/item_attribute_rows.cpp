#include "item_attribute_rows.h"

#include "core/offline/sqlite_connection.h"

#include <QtCore/QVariantMap>

namespace tv::item_attribute_rows {

QList<QJsonObject> readLocal(SqliteConnection& c, const QString& businessId)
{
    QList<QJsonObject> out;
    const QList<QVariantMap> rows = c.query("SELECT * FROM item_attributes WHERE business_id = ? "
                                            "AND (_sync_status IS NULL OR _sync_status != 'pending_delete') ORDER BY name ASC",
                                            {businessId}, {QStringLiteral("is_active")});
    out.reserve(rows.size());
    for (const QVariantMap& row : rows)
        out.append(QJsonObject::fromVariantMap(row));
    return out;
}

} // namespace tv::item_attribute_rows
