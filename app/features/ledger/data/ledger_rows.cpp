#include "ledger_rows.h"

namespace tv::ledger_rows {

QList<QVariantMap> withoutDeleted(QList<QVariantMap> rows, const DeletedEntryIds& deleted)
{
    rows.removeIf([&](const QVariantMap& row) { return deleted.contains(row.value(QStringLiteral("id")).toString()); });
    return rows;
}

} // namespace tv::ledger_rows
