#include "pos_tables.h"

#include "core/offline/table_description.h"

namespace tv {

namespace {

TableSpec newestFirst(const QString& name, const QString& orderColumn)
{
    TableSpec t = TableSpec::pulledTable(name, PushKind::upsert, orderColumn);
    return t;
}

} // namespace

void registerInvoiceTables()
{
    TableSpec invoices = newestFirst(QStringLiteral("invoices"), QStringLiteral("created_at"));
    invoices.merge = MergeRule::keepLocalFields;
    // The lines travel as rows of their own table.
    invoices.cleanPayload = [](QJsonObject& o, PayloadPurpose) { o.remove("invoice_items"); };
    TableSpecs::add(invoices);

    // Pushed only.
    TableSpec items;
    items.name = QStringLiteral("invoice_items");
    items.push = PushKind::upsert;
    TableSpecs::add(items);
    TableSpec tax;
    tax.name = QStringLiteral("fbr_settings");
    tax.push = PushKind::insert;
    tax.flagColumns = {QStringLiteral("is_enabled"), QStringLiteral("is_tier1_retailer"), QStringLiteral("sandbox_tested"),
                       QStringLiteral("is_production_authorized")};
    TableSpecs::add(tax);
}

void registerPosSessionTables()
{
    TableSpecs::add(newestFirst(QStringLiteral("pos_held_bills"), QStringLiteral("created_at")));
    TableSpecs::add(newestFirst(QStringLiteral("pos_shifts"), QStringLiteral("opened_at")));
}

} // namespace tv
