#include "sync_payload.h"

#include "core/services/business_service.h"

#include <QtCore/QRegularExpression>

namespace tv::sync_payload {

namespace {

QJsonObject base(const QVariantMap& payload)
{
    QJsonObject o = QJsonObject::fromVariantMap(payload);
    o.remove("_sync_status");
    o.remove("_local_updated_at");
    return o;
}

// Ids that are not UUIDs are local placeholders the backend cannot reference.
void cleanUuid(QJsonObject& o, const char* key, bool addWhenAbsent)
{
    if (!o.contains(QLatin1String(key))) {
        if (addWhenAbsent)
            o.insert(QLatin1String(key), QJsonValue::Null);
        return;
    }
    const QJsonValue v = o.value(QLatin1String(key));
    const QString text = v.isString() ? v.toString().trimmed() : v.isDouble() ? QString::number(v.toDouble(), 'g', 17) : QString();
    o.insert(QLatin1String(key), BusinessService::isValidUuid(text) ? QJsonValue(text) : QJsonValue::Null);
}

void foldDescription(QJsonObject& o)
{
    const QJsonValue d = o.value("description");
    if (!d.isUndefined() && !d.isNull()) {
        const QString desc = d.isString() ? d.toString() : QString::number(d.toDouble());
        const QString notes = o.value("notes").toString();
        o.insert("notes", o.value("notes").isNull() || notes.isEmpty() ? desc : notes + QStringLiteral(" - ") + desc);
    }
    o.remove("description");
    o.remove("payment_method");
}

void cashCategory(QJsonObject& o, bool always)
{
    if (!always && !o.contains("category"))
        return;
    const QJsonValue c = o.value("category");
    if (c.isUndefined() || c.isNull() || c.toString().trimmed().isEmpty())
        o.insert("category", o.value("direction").toString() == QLatin1String("cash_in") ? QStringLiteral("Sales") : QStringLiteral("Expense"));
}

} // namespace

const QSet<QString>& upsertTables()
{
    static const QSet<QString> t{"staff_accounts", "transactions", "cash_entries", "customers", "suppliers", "products", "invoices",
                                 "stock_movements", "invoice_items", "item_attributes", "pos_held_bills", "pos_shifts",
                                 "pos_settings", "barcode_settings"};
    return t;
}

QJsonObject cleanForInsert(const QString& table, const QVariantMap& payload)
{
    QJsonObject o = base(payload);
    if (table == QLatin1String("transactions")) {
        foldDescription(o);
        for (const char* k : {"customer_id", "supplier_id", "created_by"})
            cleanUuid(o, k, true);
    } else if (table == QLatin1String("cash_entries")) {
        cashCategory(o, true);
        cleanUuid(o, "party_id", true);
    } else if (table == QLatin1String("invoices")) {
        o.remove("invoice_items");
    }
    return o;
}

QJsonObject cleanForUpdate(const QString& table, const QVariantMap& payload)
{
    QJsonObject o = base(payload);
    o.remove("id");
    if (table == QLatin1String("transactions")) {
        foldDescription(o);
        for (const char* k : {"customer_id", "supplier_id"})
            cleanUuid(o, k, false);
    } else if (table == QLatin1String("cash_entries")) {
        cashCategory(o, false);
        cleanUuid(o, "party_id", false);
    } else if (table == QLatin1String("invoices")) {
        o.remove("invoice_items");
    }
    return o;
}

QString missingColumn(const QString& errorText)
{
    static const QRegularExpression cache(QStringLiteral("Could not find the '([^']+)' column"));
    static const QRegularExpression pg(QStringLiteral("column \"([^\"]+)\""));
    if (!errorText.contains(QLatin1String("PGRST204")) && !errorText.contains(QLatin1String("does not exist")))
        return {};
    if (const auto m = cache.match(errorText); m.hasMatch())
        return m.captured(1);
    if (const auto m = pg.match(errorText); m.hasMatch())
        return m.captured(1);
    return {};
}

bool isMissingTable(const QString& e, const QString& table)
{
    return e.contains(QLatin1String("PGRST205")) || (e.contains(QLatin1String("404")) && e.contains(QLatin1String("Could not find the table")))
        || (e.contains(QLatin1String("relation")) && e.contains(QStringLiteral("public.\"%1\"").arg(table)) && e.contains(QLatin1String("does not exist")));
}

bool isDuplicate(const QString& e)
{
    return e.contains(QLatin1String("23505")) || e.contains(QLatin1String("duplicate key"));
}

} // namespace tv::sync_payload
