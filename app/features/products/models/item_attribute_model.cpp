/*
 * Turns an item attribute's JSON row into a record and back. Reading gathers the fields through
 * one JsonRowReader, whose finish decides whether the row stands; only then are the type and the
 * times settled, each with a fallback instead of a failure.
 */
#include "item_attribute_model.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

namespace tv {

namespace {

constexpr StoredText<AttributeType> kAttributeTypes[] = {
    {AttributeType::unit, "unit"},   {AttributeType::category, "category"}, {AttributeType::subCategory, "sub_category"},
    {AttributeType::brand, "brand"}, {AttributeType::rack, "rack"},         {AttributeType::tax, "tax"},
};

QDateTime timeOr(const JsonRowReader& r, const char* key, const QDateTime& fallback)
{
    const auto t = r.dateTime(key);
    return t ? *t : fallback;
}

} // namespace

AttributeType attributeTypeFromText(const QString& text)
{
    // Text outside the table becomes category, and toJson then writes "category" in place of the
    // text that was read.
    return fromStoredText(kAttributeTypes, text, AttributeType::category);
}

QString toText(AttributeType type)
{
    return toStoredText(kAttributeTypes, type);
}

std::optional<ItemAttributeModel> ItemAttributeModel::fromJson(const QJsonObject& json, QString* error)
{
    JsonRowReader r(json);
    ItemAttributeModel a;
    QString type;
    r.anyText("id", a.id);
    r.anyText("business_id", a.businessId);
    r.anyText("attr_type", type);
    r.anyText("name", a.name);
    r.text("short_name", a.shortName);
    r.text("parent_name", a.parentName);
    r.number("conversion_ratio", a.conversionRatio);
    r.text("meta_json", a.metaJson);
    r.looseFlag("is_active", a.isActive);
    // The times are read after this point, so a bad one cannot fail the row.
    if (!r.finish(error))
        return std::nullopt;
    a.attrType = attributeTypeFromText(type);
    // Taken once, so a row lacking both times gets the same moment for created and updated.
    const QDateTime now = Clock::instance().now().toLocalTime();
    a.createdAt = timeOr(r, "created_at", now);
    a.updatedAt = timeOr(r, "updated_at", now);
    return a;
}

QJsonObject ItemAttributeModel::toJson() const
{
    // An unset optional text is written as null, so its key is still there.
    return {{"id", id},
            {"business_id", businessId},
            {"attr_type", toText(attrType)},
            {"name", name},
            {"short_name", jsonOrNull(shortName)},
            {"parent_name", jsonOrNull(parentName)},
            {"conversion_ratio", conversionRatio},
            {"meta_json", jsonOrNull(metaJson)},
            {"is_active", isActive},
            {"created_at", createdAt.toString(Qt::ISODateWithMs)},
            {"updated_at", updatedAt.toString(Qt::ISODateWithMs)}};
}

} // namespace tv
