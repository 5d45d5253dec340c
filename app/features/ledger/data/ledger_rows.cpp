#include "ledger_rows.h"

namespace tv::ledger_rows {

QList<QVariantMap> withoutDeleted(QList<QVariantMap> rows, const DeletedEntryIds& deleted)
{
    rows.removeIf([&](const QVariantMap& row) { return deleted.contains(row.value(QStringLiteral("id")).toString()); });
    return rows;
}

void putAttachment(QVariantMap& change, bool clear, const std::optional<QString>& url)
{
    if (clear)
        change.insert(QStringLiteral("attachment_url"), QVariant());
    else if (url)
        change.insert(QStringLiteral("attachment_url"), *url);
}

} // namespace tv::ledger_rows
