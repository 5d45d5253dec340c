/*
 * Small helpers over ledger rows: one builds a filter for deleted ids, one writes an edit's
 * attachment into a change map, one asks the database who posted a row.
 */
#include "ledger_rows.h"

#include "core/offline/sqlite_connection.h"

namespace tv::ledger_rows {

std::function<bool(const QVariantMap& row)> deletedHere(DeletedEntryIds deleted)
{
    return [deleted = std::move(deleted)](const QVariantMap& row) { return deleted.contains(row.value(QStringLiteral("id")).toString()); };
}

void putAttachment(QVariantMap& change, bool clear, const std::optional<QString>& url)
{
    // Clearing wins over an address. An explicit null means "empty this column"; with neither, the
    // key stays absent.
    if (clear)
        change.insert(QStringLiteral("attachment_url"), QVariant());
    else if (url)
        change.insert(QStringLiteral("attachment_url"), *url);
}

bool isPostedByABookedVoucher(SqliteConnection& c, const QString& id)
{
    // The same id may sit in either table, so both are tried.
    for (const char* table : {"transactions", "cash_entries"})
        if (!c.scalar(QByteArray("SELECT 1 FROM ") + table
                          + " r JOIN vouchers v ON v.id = r.voucher_id WHERE r.id = ? AND lower(v.status) = 'approved' "
                            "AND coalesce(v.is_reversed, 0) = 0 LIMIT 1",
                      {id})
                 .isNull())
            return true;
    return false;
}

} // namespace tv::ledger_rows
