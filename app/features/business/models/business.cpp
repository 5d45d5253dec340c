#include "business.h"

namespace tv {

namespace {

// A text, nothing for null or absent; false when the value is of another kind.
bool readText(const QJsonObject& json, const char* key, std::optional<QString>& out)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}

} // namespace

std::optional<Business> Business::fromJson(const QJsonObject& json, QString* error)
{
    auto fail = [error](const char* key) -> std::optional<Business> {
        if (error)
            *error = QString::fromLatin1(key);
        return std::nullopt;
    };
    Business b;
    for (const char* key : {"id", "owner_id"})
        if (!json.value(QLatin1String(key)).isString())
            return fail(key);
    b.id = json.value(QStringLiteral("id")).toString();
    b.ownerId = json.value(QStringLiteral("owner_id")).toString();

    std::optional<QString> name, type, address, logo, phone, created;
    const std::pair<const char*, std::optional<QString>*> fields[] = {
        {"name", &name}, {"business_type", &type}, {"address", &address}, {"logo_url", &logo}, {"phone", &phone}, {"created_at", &created}};
    for (const auto& [key, slot] : fields)
        if (!readText(json, key, *slot))
            return fail(key);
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

} // namespace tv
