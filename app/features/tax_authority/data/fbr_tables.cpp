#include "fbr_tables.h"

#include "core/offline/table_description.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerFbrTables()
{
    TableSpec settings = TableSpec::pulledTable(QStringLiteral("fbr_settings"), PushKind::upsert, QStringLiteral("updated_at"));
    settings.flagColumns = {QStringLiteral("is_enabled"), QStringLiteral("is_tier1_retailer"), QStringLiteral("sandbox_tested"),
                            QStringLiteral("is_production_authorized")};
    settings.cleanPayload = [](QJsonObject& payload, PayloadPurpose) { payload.remove(QStringLiteral("auth_token")); };
    // The server lets the profile in through its business: a save pushed at once while the new
    // business still waits here is refused only until the business has gone up.
    settings.parentTable = QStringLiteral("businesses");
    settings.parentColumn = QStringLiteral("business_id");
    TableSpecs::add(settings);

    // Written once and never changed. Pushed only: the backend keeps every counter's rows, and
    // the list of a counter grows without a limit, too long to pull on every sync.
    TableSpec audit;
    audit.name = QStringLiteral("fbr_audit_logs");
    audit.push = PushKind::upsert;
    TableSpecs::add(audit);
}

} // namespace tv
