#include "voucher_tables.h"

#include "core/offline/sync_payload.h"
#include "core/offline/table_description.h"
#include "core/utils/start_only.h"

#include <QtCore/QJsonObject>

namespace tv {

namespace {

TableSpec lineTable(const char* name)
{
    // Lines once written are not edited: a re-saved draft removes the ones that went and adds new.
    return TableSpec::pulledTable(QString::fromLatin1(name), PushKind::upsert);
}

} // namespace

TV_START_ONLY void registerVoucherTables()
{
    // Pulled before its lines, oldest first, so a book read in between finds each line's voucher.
    TableSpec vouchers = TableSpec::pulledTable(QStringLiteral("vouchers"), PushKind::upsert, QStringLiteral("created_at"), true);
    vouchers.flagColumns = {QStringLiteral("is_reversed"), QStringLiteral("is_pos")};
    vouchers.merge = MergeRule::keepLocalFields;
    // The row carries total_debit and total_credit (stored with the lines, from their Money sums):
    // the backend holds the lines to them, whichever reaches it first.
    vouchers.cleanPayload = [](QJsonObject& o, PayloadPurpose) { sync_payload::uuidOrNull(o, "party_id", false); };
    TableSpecs::add(vouchers);
    TableSpecs::add(lineTable("voucher_items"));
    TableSpecs::add(lineTable("voucher_entries"));
    TableSpecs::add(lineTable("voucher_audit_logs"));
}

} // namespace tv
