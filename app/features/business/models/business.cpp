/*
 * Converts a business between JSON, the local row and the struct. Both ways of reading meet in
 * fromJson, as a row is first turned into a JSON object. The two ways of writing differ: the JSON
 * form carries the id and skips absent optional fields, while the row form omits the id and writes
 * a missing phone or logo as null.
 */
#include "business.h"

#include "core/utils/json_row_reader.h"

namespace tv {

std::optional<Business> Business::fromJson(const QJsonObject& json, QString* error)
{
    auto fail = [error](const QString& key) -> std::optional<Business> {
        if (error)
            *error = key;
        return std::nullopt;
    };
    Business b;
    // A missing or null key fails here as well, since neither is a string; an empty text passes.
    for (const char* key : {"id", "owner_id"})
        if (!json.value(QLatin1String(key)).isString())
            return fail(QString::fromLatin1(key));
    b.id = json.value(QStringLiteral("id")).toString();
    b.ownerId = json.value(QStringLiteral("owner_id")).toString();

    std::optional<QString> name, type, address, logo, phone, created;
    JsonRowReader read(json);
    read.text("name", name);
    read.text("business_type", type);
    read.text("address", address);
    read.text("logo_url", logo);
    read.text("phone", phone);
    read.text("created_at", created);
    // Asked once after the six reads, before any of their values is copied into the business.
    if (!read.ok())
        return fail(read.failedKey());
    // A field left unset keeps the struct's default, so the name stays "My Business".
    if (name)
        b.name = *name;
    if (type)
        b.businessType = *type;
    if (address)
        b.address = *address;
    b.logoUrl = logo;
    b.phone = phone;
    if (created) {
        const QDateTime when = QDateTime::fromString(*created, Qt::ISODateWithMs);
        if (when.isValid())
            b.createdAt = when;
    }
    return b;
}

QJsonObject Business::toJson() const
{
    QJsonObject o{{"id", id}, {"owner_id", ownerId}, {"name", name}, {"business_type", businessType}, {"address", address}};
    if (logoUrl)
        o.insert(QStringLiteral("logo_url"), *logoUrl);
    if (phone)
        o.insert(QStringLiteral("phone"), *phone);
    return o;
}

std::optional<Business> Business::fromRow(const QVariantMap& row, QString* error)
{
    return fromJson(QJsonObject::fromVariantMap(row), error);
}

// The result can't go straight back into fromRow, which needs "id" added first.
QVariantMap Business::toRow() const
{
    QVariantMap row{{QStringLiteral("owner_id"), ownerId},
                    {QStringLiteral("name"), name},
                    {QStringLiteral("business_type"), businessType},
                    {QStringLiteral("address"), address},
                    {QStringLiteral("phone"), phone ? QVariant(*phone) : QVariant()},
                    {QStringLiteral("logo_url"), logoUrl ? QVariant(*logoUrl) : QVariant()}};
    // Stored in UTC: 10:00 at +02:00 is written as 08:00:00.000Z, which fromJson can parse again.
    if (createdAt)
        row.insert(QStringLiteral("created_at"), createdAt->toUTC().toString(Qt::ISODateWithMs));
    return row;
}

} // namespace tv
