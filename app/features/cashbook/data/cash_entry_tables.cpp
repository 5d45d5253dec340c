#include "cash_entry_tables.h"

#include "core/app_context.h"
#include "core/offline/table_description.h"
#include "core/utils/start_only.h"
#include "features/cashbook/services/cash_attachment_uploads.h"
#include "features/ledger/data/entry_voucher_follow.h"

namespace tv {

namespace {

void cleanCashEntry(QJsonObject& o, PayloadPurpose purpose)
{
    const bool always = purpose == PayloadPurpose::insert;
    if (always || o.contains("category")) {
        const QJsonValue c = o.value("category");
        if (c.isUndefined() || c.isNull() || c.toString().trimmed().isEmpty())
            o.insert("category", o.value("direction").toString() == QLatin1String("cash_in") ? QStringLiteral("Sales") : QStringLiteral("Expense"));
    }
    // A file still kept in the entry never reaches the backend's row, nor erases the address
    // the backend holds: the entry waits until the file is uploaded (waitsToPush below).
    if (o.value("attachment_url").toString().startsWith(QLatin1String("data:")))
        o.remove("attachment_url");
    // The party id travels as written, a local placeholder too (the backend keeps it as text):
    // every counter sees the entry's party as this one does.
    if (always && !o.contains("party_id"))
        o.insert("party_id", QJsonValue::Null);
}

} // namespace

TV_START_ONLY void registerCashEntryTables()
{
    TableSpec cash = TableSpec::pulledTable(QStringLiteral("cash_entries"), PushKind::upsert, QStringLiteral("entry_date"));
    cash.cleanPayload = cleanCashEntry;
    cash.followLocalWrite = entry_voucher_follow::follow;
    cash.waitsToPush = waitsForKeptFile<CashAttachmentUploads>(QStringLiteral("cash_entries"));
    TableSpecs::add(cash);
}

} // namespace tv
