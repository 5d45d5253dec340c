#include "ledger_rows.h"

namespace tv::ledger_rows {

std::function<bool(const QVariantMap& row)> deletedHere(DeletedEntryIds deleted)
{
    return [deleted = std::move(deleted)](const QVariantMap& row) { return deleted.contains(row.value(QStringLiteral("id")).toString()); };
}

void putAttachment(QVariantMap& change, bool clear, const std::optional<QString>& url)
{
    if (clear)
        change.insert(QStringLiteral("attachment_url"), QVariant());
    else if (url)
        change.insert(QStringLiteral("attachment_url"), *url);
}

} // namespace tv::ledger_rows
