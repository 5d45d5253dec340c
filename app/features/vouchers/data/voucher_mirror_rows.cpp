#include "voucher_mirror_rows.h"

#include "voucher_mirror_document.h"

#include "core/offline/sqlite_connection.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <functional>

namespace tv::voucher_mirror {

namespace {

// The row keyed by column name, as the document has always held it: NULL as null, integers and
// reals as numbers, text as text.
QJsonObject documentRow(const SqliteCells& cells, const QStringList& names)
{
    QJsonObject row;
    for (int i = 0; i < names.size(); ++i) {
        switch (cells.kind(i)) {
        case SqliteCells::Kind::null: row.insert(names[i], QJsonValue::Null); break;
        case SqliteCells::Kind::integer: row.insert(names[i], cells.integer(i)); break;
        case SqliteCells::Kind::real: row.insert(names[i], cells.real(i)); break;
        case SqliteCells::Kind::text:
        case SqliteCells::Kind::blob: row.insert(names[i], QString::fromUtf8(cells.bytes(i))); break;
        }
    }
    return row;
}

// Hands each row of the statement to visit as a document row.
void eachDocumentRow(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds, const std::function<void(QJsonObject&&)>& visit)
{
    QStringList names;
    c.eachRow(sql, binds, [&](const SqliteCells& cells) {
        if (names.isEmpty())
            for (int i = 0; i < cells.count(); ++i)
                names << cells.name(i);
        visit(documentRow(cells, names));
    });
}

QJsonArray documentRows(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds)
{
    QJsonArray out;
    eachDocumentRow(c, sql, binds, [&out](QJsonObject&& row) { out.append(row); });
    return out;
}

QHash<QString, QJsonArray> linesByVoucher(SqliteConnection& c, const QByteArray& sql, const QString& businessId)
{
    QHash<QString, QJsonArray> out;
    const QString key = QStringLiteral("voucher_id");
    eachDocumentRow(c, sql, {businessId}, [&](QJsonObject&& row) { out[row.value(key).toString()].append(row); });
    return out;
}

QJsonObject elementWithLines(QJsonObject header, const QJsonArray& items, const QJsonArray& entries, const QJsonArray& auditLogs)
{
    header.insert(kItems, items);
    header.insert(kEntries, entries);
    header.insert(kAuditLogs, auditLogs);
    return header;
}

} // namespace

QJsonArray bookElements(SqliteConnection& c, const QString& businessId)
{
    const auto items = linesByVoucher(c, "SELECT * FROM voucher_items WHERE business_id = ? ORDER BY rowid", businessId);
    const auto entries = linesByVoucher(c, "SELECT * FROM voucher_entries WHERE business_id = ? ORDER BY rowid", businessId);
    const auto audits = linesByVoucher(c, "SELECT * FROM voucher_audit_logs WHERE business_id = ? ORDER BY timestamp ASC, rowid", businessId);
    QJsonArray out;
    const QString key = QStringLiteral("id");
    eachDocumentRow(c, "SELECT * FROM vouchers WHERE business_id = ? ORDER BY voucher_date DESC, created_at DESC", {businessId},
              [&](QJsonObject&& header) {
                  const QString id = header.value(key).toString();
                  out.append(elementWithLines(std::move(header), items.value(id), entries.value(id), audits.value(id)));
              });
    return out;
}

QJsonArray newerThanHeld(SqliteConnection& c, const QJsonArray& documentVouchers)
{
    QJsonArray out;
    for (const QJsonValue& value : documentVouchers) {
        const QJsonObject incoming = value.toObject();
        const QString id = incoming.value(QLatin1String("id")).toString();
        const QJsonArray held = id.isEmpty() ? QJsonArray() : documentRows(c, "SELECT updated_at FROM vouchers WHERE id = ? LIMIT 1", {id});
        if (held.isEmpty() || isNewer(incoming, held.first().toObject()))
            out.append(incoming);
    }
    return out;
}

} // namespace tv::voucher_mirror
