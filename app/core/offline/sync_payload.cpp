#include "sync_payload.h"

#include "core/services/business_service.h"
#include "table_description.h"

#include <QtCore/QRegularExpression>

namespace tv::sync_payload {

namespace {

QJsonObject cleaned(const QString& table, QJsonObject o, PayloadPurpose purpose)
{
    o.remove("_sync_status");
    o.remove("_local_updated_at");
    if (purpose == PayloadPurpose::update)
        o.remove("id");
    if (const auto& clean = TableSpecs::of(table).cleanPayload)
        clean(o, purpose);
    return o;
}

} // namespace

QJsonObject cleanForInsert(const QString& table, QJsonObject payload)
{
    return cleaned(table, std::move(payload), PayloadPurpose::insert);
}

QJsonObject cleanForUpdate(const QString& table, QJsonObject payload)
{
    return cleaned(table, std::move(payload), PayloadPurpose::update);
}

void uuidOrNull(QJsonObject& o, const char* key, bool addWhenAbsent)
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

QString dropMissingColumn(QJsonArray& rows, const QString& errorText)
{
    const QString column = missingColumn(errorText);
    bool dropped = false;
    if (!column.isEmpty()) {
        for (qsizetype k = 0; k < rows.size(); ++k) {
            QJsonObject o = rows[k].toObject();
            if (o.contains(column)) {
                o.remove(column);
                rows[k] = o;
                dropped = true;
            }
        }
    }
    return dropped ? column : QString();
}

bool isDuplicate(const QString& e)
{
    return e.contains(QLatin1String("23505")) || e.contains(QLatin1String("duplicate key"));
}

} // namespace tv::sync_payload
