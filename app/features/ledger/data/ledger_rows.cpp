#include "ledger_rows.h"

#include "core/offline/sqlite_connection.h"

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

std::optional<QString> bookedVoucherOf(SqliteConnection& c, const QString& table, const QString& id)
{
    const QVariant number = c.scalar(("SELECT v.voucher_number FROM " + table
                                      + " r JOIN vouchers v ON v.id = r.voucher_id WHERE r.id = ? AND lower(v.status) = 'approved' "
                                        "AND coalesce(v.is_reversed, 0) = 0 LIMIT 1")
                                         .toUtf8(),
                                     {id});
    if (number.isNull())
        return std::nullopt;
    return number.toString();
}

std::optional<QString> postedRefusal(SqliteConnection& c, const QString& id)
{
    for (const QString& table : {QStringLiteral("transactions"), QStringLiteral("cash_entries")})
        if (const std::optional<QString> number = bookedVoucherOf(c, table, id))
            return kPostedByVoucher.arg(*number);
    return std::nullopt;
}

} // namespace tv::ledger_rows
