/*
 * Writes rows through a statement text kept from the last column list, and tells nested values
 * from flat ones.
 */
#include "row_writer.h"

#include "sqlite_connection.h"

namespace tv {

bool isNested(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QVariantMap || t == QMetaType::QVariantList || t == QMetaType::QVariantHash || t == QMetaType::QStringList
        || t == QMetaType::QJsonObject || t == QMetaType::QJsonArray || t == QMetaType::QJsonValue;
}

void RowWriter::replace(const QStringList& columns, const QVariantList& values)
{
    // Order counts too: values are bound by position, so the same names in another order need a
    // new text.
    if (columns != m_columns) {
        QStringList marks;
        marks.fill(QStringLiteral("?"), columns.size());
        m_sql = ("INSERT OR REPLACE INTO " + m_table + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8();
        m_columns = columns;
    }
    m_conn.run(m_sql, values);
}

} // namespace tv
