#pragma once
// One entry of a business's catalogue master lists: a unit, category, sub-category, brand, rack
// place or tax profile. The row of `item_attributes` locally and on the backend, and a record of
// the "item_attributes" mirror domain.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

enum class AttributeType {
    unit,        // "unit"
    category,    // "category", the default
    subCategory, // "sub_category"
    brand,       // "brand"
    rack,        // "rack"
    tax,         // "tax"
};

AttributeType attributeTypeFromText(const QString& text);
QString toText(AttributeType type);

struct ItemAttributeModel {
    QString id{};
    QString businessId{};
    AttributeType attrType = AttributeType::category;
    QString name{};
    // A unit's abbreviation, a tax profile's percent label.
    std::optional<QString> shortName{};
    // A sub-category's category.
    std::optional<QString> parentName{};
    // A unit: base pieces it holds; a tax profile: its rate in percent.
    double conversionRatio = 1.0;
    // Carried along unchanged.
    std::optional<QString> metaJson{};
    bool isActive = true;
    QDateTime createdAt{};
    QDateTime updatedAt{};

    // Ids, type and name read any plain value as text; the optional texts must be texts or null
    // (another kind fails the read: none, the key in *error); `is_active` is a boolean or a
    // number (0 is false), true otherwise; a missing or unreadable time is the time of reading.
    static std::optional<ItemAttributeModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    // All eleven keys, times as ISO-8601 text.
    QJsonObject toJson() const;

    bool operator==(const ItemAttributeModel&) const = default;
};

} // namespace tv
