#include "product_model.h"

#include "product_json_values.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {

namespace {

const QString kPcs = QStringLiteral("Pcs");

QJsonValue isoOrNull(const std::optional<QDateTime>& when)
{
    return when ? QJsonValue(when->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null);
}

// A text column with a table default: the value when it is a non-empty text, else the default.
QString textOrDefault(const QJsonObject& row, const char* key, const QString& fallback)
{
    const QJsonValue v = row.value(QLatin1String(key));
    return v.isString() && !v.toString().isEmpty() ? v.toString() : fallback;
}

double positiveRatio(double ratio) { return ratio > 0 ? ratio : 1.0; }

// The decoded JSON array of a stored list text; none when the text is blank or is no array.
std::optional<QJsonArray> storedArray(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    return doc.array();
}

// Every object element decoded; one element that fails its own read empties the whole list, so a
// half-read list never passes for the full one.
template <typename T>
QList<T> decodedObjects(const std::optional<QString>& text)
{
    const auto array = storedArray(text);
    if (!array)
        return {};
    QList<T> out;
    for (const QJsonValue& element : *array) {
        if (!element.isObject())
            continue;
        auto decoded = T::fromJson(element.toObject());
        if (!decoded)
            return {};
        out.append(*decoded);
    }
    return out;
}

// Meta fills an optional text the record lacks.
void fillText(std::optional<QString>& field, const QJsonObject& meta, const char* key)
{
    if (field)
        return;
    const QJsonValue v = meta.value(QLatin1String(key));
    if (v.isString())
        field = v.toString();
}

// The meta's value when present and not null, in its text form; none otherwise or when empty.
std::optional<QString> metaText(const QJsonObject& meta, const char* key)
{
    auto text = optionalTextForm(meta.value(QLatin1String(key)));
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

bool metaHas(const QJsonObject& meta, const char* key)
{
    const QJsonValue v = meta.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull();
}

void fillZero(double& field, const QJsonObject& meta, const char* key)
{
    if (field == 0 && metaHas(meta, key))
        field = lenientNumber(meta.value(QLatin1String(key)), 0);
}

void fillZero(Money& field, const QJsonObject& meta, const char* key)
{
    if (field.isZero() && metaHas(meta, key))
        field = lenientMoney(meta.value(QLatin1String(key)));
}

template <typename T>
void assignGiven(T& field, const std::optional<T>& given)
{
    if (given)
        field = *given;
}

template <typename T>
void assignGiven(std::optional<T>& field, const std::optional<T>& given)
{
    if (given)
        field = given;
}

} // namespace

std::optional<ProductModel> ProductModel::fromJson(const QJsonObject& row, QString* error)
{
    ProductModel p;
    JsonRowReader read(row);
    read.anyText("id", p.id);
    read.anyText("business_id", p.businessId);
    read.anyText("name", p.name);
    read.text("category_id", p.categoryId);
    read.text("barcode", p.barcode);
    read.text("sku", p.sku);
    read.text("alternative_name", p.alternativeName);
    read.text("category_name", p.categoryName);
    read.text("sub_category_name", p.subCategoryName);
    read.text("brand_name", p.brandName);
    read.text("rack_location", p.rackLocation);
    read.text("supplier_id", p.supplierId);
    read.text("supplier_name", p.supplierName);
    read.text("batch_number", p.batchNumber);
    read.text("warranty_text", p.warrantyText);
    read.text("variations_json", p.variationsJson);
    read.text("combo_items_json", p.comboItemsJson);
    read.text("imei_serials_json", p.imeiSerialsJson);
    read.text("image_url", p.imageUrl);
    if (!read.finish(error))
        return std::nullopt;

    p.itemType = itemTypeFromText(textOrDefault(row, "item_type", toText(ItemType::standard)));
    p.unitType = unitTypeFromText(textOrDefault(row, "unit_type", toText(UnitType::single)));
    p.purchaseUnit = textOrDefault(row, "purchase_unit", kPcs);
    p.saleUnit = textOrDefault(row, "sale_unit", kPcs);
    p.taxType = taxTypeFromText(textOrDefault(row, "tax_type", toText(TaxType::exclusive)));
    p.barcodeSymbology = barcodeSymbologyFromText(textOrDefault(row, "barcode_symbology", toText(BarcodeSymbology::code128)));

    const auto number = [&row](const char* key, double fallback) { return lenientNumber(row.value(QLatin1String(key)), fallback); };
    const auto money = [&row](const char* key) { return lenientMoney(row.value(QLatin1String(key))); };
    p.unitConversionRatio = positiveRatio(number("unit_conversion_ratio", 1));
    p.purchasePrice = money("purchase_price");
    p.sellingPrice = money("selling_price");
    p.wholesalePrice = money("wholesale_price");
    p.specialPrice = money("special_price");
    p.taxRate = number("tax_rate", 0);
    p.discountPercent = number("discount_percent", 0);
    p.stockQuantity = number("stock_quantity", 0);
    p.lowStockThreshold = number("low_stock_threshold", 0);
    p.loyaltyPoints = number("loyalty_points", 0);
    p.isActive = lenientFlag(row.value(QStringLiteral("is_active")), true);

    p.expiryDate = read.dateTime("expiry_date");
    p.updatedAt = read.dateTime("updated_at");
    if (auto created = read.dateTime("created_at"))
        p.createdAt = *created;
    else
        p.createdAt = Clock::instance().now();
    return p;
}

QJsonObject ProductModel::toJson() const
{
    QJsonObject row = toUpdateJson();
    row.insert(QStringLiteral("id"), id);
    row.insert(QStringLiteral("business_id"), businessId);
    row.insert(QStringLiteral("created_at"), createdAt.toString(Qt::ISODateWithMs));
    return row;
}

QJsonObject ProductModel::toUpdateJson() const
{
    return QJsonObject{{"category_id", jsonOrNull(categoryId)},
                       {"name", name},
                       {"barcode", jsonOrNull(barcode)},
                       {"sku", jsonOrNull(sku)},
                       {"alternative_name", jsonOrNull(alternativeName)},
                       {"item_type", toText(itemType)},
                       {"category_name", jsonOrNull(categoryName)},
                       {"sub_category_name", jsonOrNull(subCategoryName)},
                       {"brand_name", jsonOrNull(brandName)},
                       {"rack_location", jsonOrNull(rackLocation)},
                       {"supplier_id", jsonOrNull(supplierId)},
                       {"supplier_name", jsonOrNull(supplierName)},
                       {"unit_type", toText(unitType)},
                       {"purchase_unit", purchaseUnit},
                       {"sale_unit", saleUnit},
                       {"unit_conversion_ratio", unitConversionRatio},
                       {"purchase_price", purchasePrice.toDouble()},
                       {"selling_price", sellingPrice.toDouble()},
                       {"wholesale_price", wholesalePrice.toDouble()},
                       {"special_price", specialPrice.toDouble()},
                       {"tax_rate", taxRate},
                       {"tax_type", toText(taxType)},
                       {"discount_percent", discountPercent},
                       {"stock_quantity", stockQuantity},
                       {"low_stock_threshold", lowStockThreshold},
                       {"expiry_date", isoOrNull(expiryDate)},
                       {"batch_number", jsonOrNull(batchNumber)},
                       {"warranty_text", jsonOrNull(warrantyText)},
                       {"loyalty_points", loyaltyPoints},
                       {"barcode_symbology", toText(barcodeSymbology)},
                       {"variations_json", jsonOrNull(variationsJson)},
                       {"combo_items_json", jsonOrNull(comboItemsJson)},
                       {"imei_serials_json", jsonOrNull(imeiSerialsJson)},
                       {"is_active", isActive},
                       {"image_url", jsonOrNull(imageUrl)},
                       {"updated_at", isoOrNull(updatedAt)}};
}

QJsonObject ProductModel::toExtendedMetaJson() const
{
    return QJsonObject{{"category_id", jsonOrNull(categoryId)},
                       {"sku", jsonOrNull(sku)},
                       {"alternative_name", jsonOrNull(alternativeName)},
                       {"item_type", toText(itemType)},
                       {"category_name", jsonOrNull(categoryName)},
                       {"sub_category_name", jsonOrNull(subCategoryName)},
                       {"brand_name", jsonOrNull(brandName)},
                       {"rack_location", jsonOrNull(rackLocation)},
                       {"supplier_id", jsonOrNull(supplierId)},
                       {"supplier_name", jsonOrNull(supplierName)},
                       {"unit_type", toText(unitType)},
                       {"purchase_unit", purchaseUnit},
                       {"sale_unit", saleUnit},
                       {"unit_conversion_ratio", unitConversionRatio},
                       {"wholesale_price", wholesalePrice.toDouble()},
                       {"special_price", specialPrice.toDouble()},
                       {"tax_rate", taxRate},
                       {"tax_type", toText(taxType)},
                       {"discount_percent", discountPercent},
                       {"batch_number", jsonOrNull(batchNumber)},
                       {"warranty_text", jsonOrNull(warrantyText)},
                       {"loyalty_points", loyaltyPoints},
                       {"barcode_symbology", toText(barcodeSymbology)},
                       {"variations_json", jsonOrNull(variationsJson)},
                       {"combo_items_json", jsonOrNull(comboItemsJson)},
                       {"imei_serials_json", jsonOrNull(imeiSerialsJson)},
                       {"is_active", isActive},
                       {"updated_at", (updatedAt ? *updatedAt : Clock::instance().now()).toString(Qt::ISODateWithMs)}};
}

ProductModel ProductModel::mergeExtendedMeta(const QJsonObject& meta) const
{
    ProductModel p = *this;
    fillText(p.categoryId, meta, "category_id");
    fillText(p.sku, meta, "sku");
    fillText(p.alternativeName, meta, "alternative_name");
    fillText(p.categoryName, meta, "category_name");
    fillText(p.subCategoryName, meta, "sub_category_name");
    fillText(p.brandName, meta, "brand_name");
    fillText(p.rackLocation, meta, "rack_location");
    fillText(p.supplierId, meta, "supplier_id");
    fillText(p.supplierName, meta, "supplier_name");
    fillText(p.batchNumber, meta, "batch_number");
    fillText(p.warrantyText, meta, "warranty_text");
    fillText(p.variationsJson, meta, "variations_json");
    fillText(p.comboItemsJson, meta, "combo_items_json");
    fillText(p.imeiSerialsJson, meta, "imei_serials_json");

    // A closed-set or unit field holding its default counts as not set.
    if (auto t = metaText(meta, "item_type"); t && p.itemType == ItemType::standard)
        p.itemType = itemTypeFromText(*t);
    if (auto t = metaText(meta, "unit_type"); t && p.unitType == UnitType::single)
        p.unitType = unitTypeFromText(*t);
    if (auto t = metaText(meta, "purchase_unit"); t && p.purchaseUnit == kPcs)
        p.purchaseUnit = *t;
    if (auto t = metaText(meta, "sale_unit"); t && p.saleUnit == kPcs)
        p.saleUnit = *t;
    if (auto t = metaText(meta, "tax_type"); t && p.taxType == TaxType::exclusive)
        p.taxType = taxTypeFromText(*t);
    if (auto t = metaText(meta, "barcode_symbology"); t && p.barcodeSymbology == BarcodeSymbology::code128)
        p.barcodeSymbology = barcodeSymbologyFromText(*t);

    if (p.unitConversionRatio == 1 && metaHas(meta, "unit_conversion_ratio"))
        p.unitConversionRatio = positiveRatio(lenientNumber(meta.value(QStringLiteral("unit_conversion_ratio")), 1));
    fillZero(p.wholesalePrice, meta, "wholesale_price");
    fillZero(p.specialPrice, meta, "special_price");
    fillZero(p.taxRate, meta, "tax_rate");
    fillZero(p.discountPercent, meta, "discount_percent");
    fillZero(p.loyaltyPoints, meta, "loyalty_points");
    // Deactivating an item on one counter must reach the others, whose rows still say active.
    p.isActive = lenientFlag(meta.value(QStringLiteral("is_active")), p.isActive);
    return p;
}

ProductModel ProductModel::withEdit(const ProductEdit& e) const
{
    ProductModel p = *this;
    assignGiven(p.categoryId, e.categoryId);
    assignGiven(p.name, e.name);
    assignGiven(p.barcode, e.barcode);
    assignGiven(p.sku, e.sku);
    assignGiven(p.alternativeName, e.alternativeName);
    assignGiven(p.itemType, e.itemType);
    assignGiven(p.categoryName, e.categoryName);
    assignGiven(p.subCategoryName, e.subCategoryName);
    assignGiven(p.brandName, e.brandName);
    assignGiven(p.rackLocation, e.rackLocation);
    assignGiven(p.supplierId, e.supplierId);
    assignGiven(p.supplierName, e.supplierName);
    assignGiven(p.unitType, e.unitType);
    assignGiven(p.purchaseUnit, e.purchaseUnit);
    assignGiven(p.saleUnit, e.saleUnit);
    if (e.unitConversionRatio)
        p.unitConversionRatio = positiveRatio(*e.unitConversionRatio);
    assignGiven(p.purchasePrice, e.purchasePrice);
    assignGiven(p.sellingPrice, e.sellingPrice);
    assignGiven(p.wholesalePrice, e.wholesalePrice);
    assignGiven(p.specialPrice, e.specialPrice);
    assignGiven(p.taxRate, e.taxRate);
    assignGiven(p.taxType, e.taxType);
    assignGiven(p.discountPercent, e.discountPercent);
    assignGiven(p.stockQuantity, e.stockQuantity);
    assignGiven(p.lowStockThreshold, e.lowStockThreshold);
    assignGiven(p.expiryDate, e.expiryDate);
    assignGiven(p.batchNumber, e.batchNumber);
    assignGiven(p.warrantyText, e.warrantyText);
    assignGiven(p.loyaltyPoints, e.loyaltyPoints);
    assignGiven(p.barcodeSymbology, e.barcodeSymbology);
    assignGiven(p.variationsJson, e.variationsJson);
    assignGiven(p.comboItemsJson, e.comboItemsJson);
    assignGiven(p.imeiSerialsJson, e.imeiSerialsJson);
    assignGiven(p.isActive, e.isActive);
    assignGiven(p.imageUrl, e.imageUrl);
    assignGiven(p.updatedAt, e.updatedAt);
    return p;
}

bool ProductModel::isLowStock() const
{
    return !isService() && stockQuantity <= lowStockThreshold;
}

bool ProductModel::isExpired(const QDateTime& now) const
{
    return expiryDate && *expiryDate < now;
}

bool ProductModel::isExpired() const { return isExpired(Clock::instance().now()); }

bool ProductModel::isExpiringSoon(const QDateTime& now) const
{
    if (!expiryDate || isExpired(now))
        return false;
    constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
    return now.msecsTo(*expiryDate) / kDayMs <= 30;
}

bool ProductModel::isExpiringSoon() const { return isExpiringSoon(Clock::instance().now()); }

Money ProductModel::priceForTier(const QString& tier) const
{
    if (tier == QLatin1String("wholesale") && wholesalePrice.isPositive())
        return wholesalePrice;
    return sellingPrice;
}

QString ProductModel::displayBarcode() const
{
    if (barcode && !barcode->trimmed().isEmpty())
        return barcode->trimmed();
    if (sku && !sku->trimmed().isEmpty())
        return sku->trimmed();
    QString compact = id;
    compact.remove(QLatin1Char('-'));
    return compact.left(10).toUpper();
}

QList<ProductVariation> ProductModel::variations() const { return decodedObjects<ProductVariation>(variationsJson); }

QList<ProductComboItem> ProductModel::comboItems() const { return decodedObjects<ProductComboItem>(comboItemsJson); }

QStringList ProductModel::imeiSerials() const
{
    const auto array = storedArray(imeiSerialsJson);
    if (!array)
        return {};
    QStringList out;
    for (const QJsonValue& element : *array) {
        const QString text = optionalTextForm(element).value_or(QString());
        if (!text.trimmed().isEmpty())
            out.append(text);
    }
    return out;
}

} // namespace tv
