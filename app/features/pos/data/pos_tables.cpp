#include "pos_tables.h"

#include "core/utils/start_only.h"
#include "pulled_invoices.h"

#include "core/offline/table_description.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace tv {

namespace {

TableSpec newestFirst(const QString& name, const QString& orderColumn)
{
    TableSpec t = TableSpec::pulledTable(name, PushKind::upsert, orderColumn);
    return t;
}

} // namespace

TV_START_ONLY void registerInvoiceTables()
{
    TableSpec invoices = newestFirst(QStringLiteral("invoices"), QStringLiteral("created_at"));
    invoices.merge = MergeRule::keepLocalFields;
    // The lines travel as rows of their own table.
    invoices.cleanPayload = [](QJsonObject& o, PayloadPurpose) { o.remove("invoice_items"); };
    // The pulled bills are named to the invoice store, which then fetches only their lines
    // rather than the whole book's; those holding older lines are marked in the file until then.
    invoices.afterMerge = [](SqliteConnection& c, const QString& businessId, const QJsonArray& rows, const QStringList&) -> TableSpec::AfterPullStep {
        QStringList ids;
        ids.reserve(rows.size());
        for (const QJsonValue& row : rows)
            if (const QString id = row.toObject().value(QLatin1String("id")).toVariant().toString(); !id.isEmpty())
                ids.append(id);
        if (ids.isEmpty())
            return {};
        pulled_invoices::markAwaiting(c, businessId, ids);
        return [businessId, ids](AppContext& context) { pulled_invoices::tell(context, businessId, ids); };
    };
    TableSpecs::add(invoices);

    // Pushed only.
    TableSpec items;
    items.name = QStringLiteral("invoice_items");
    items.push = PushKind::upsert;
    items.parentTable = QStringLiteral("invoices");
    items.parentColumn = QStringLiteral("invoice_id");
    TableSpecs::add(items);
}

TV_START_ONLY void registerPosSessionTables()
{
    TableSpecs::add(newestFirst(QStringLiteral("pos_held_bills"), QStringLiteral("created_at")));
    TableSpecs::add(newestFirst(QStringLiteral("pos_shifts"), QStringLiteral("opened_at")));
}

} // namespace tv
