/*
 * Decodes product rows into a ProductModel, writes them back, and derives stock, value, expiry and
 * label data. A JSON row is first cut into cells in column order and fromValues does the decoding,
 * so rows that arrive as cells take the same path. mergeExtendedMeta and withEdit change a copy
 * and return it. Variations, combo items and serials stay stored as JSON text and are decoded
 * again on each call. An unrecognised item type, tax type or symbology is kept beside the default
 * it read as, so writing the row doesn't lose it.
 */
#include "product_model.h"

#include "product_json_values.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {

namespace {

// Serves both as the unit a row without one reads as and as the mark by which mergeExtendedMeta
// takes a unit to be not set.
const QString kPcs = QStringLiteral("Pcs");

// Writes the millisecond form that storedTimeOf tries first, so a time survives being stored and
// read again.
QJsonValue isoOrNull(const std::optional<QDateTime>& when)
{
    return when ? QJsonValue(when->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null);
}

// Zero, negative and NaN ratios all fail the comparison and become 1, so rows, meta and edits
// can't bring in a ratio of zero or less.
double positiveRatio(double ratio) { return ratio > 0 ? ratio : 1.0; }

// The text as stored when it names no kind this build knows (it then read as the default), else
// empty.
template <typename Kind>
QString unknownText(const QString& stored, Kind read)
{
    // The stored text is compared with the text of the kind it was read as. "bundle" reads as
    // standard, differs from "standard" and is kept as it stood, blanks included; "Standard"
    // differs only in case and gives empty.
    const QString trimmed = stored.trimmed();
    return !trimmed.isEmpty() && trimmed.compare(toText(read), Qt::CaseInsensitive) != 0 ? stored : QString();
}

// What a kind is written as: a kept unknown text while the field still holds the default it read as.
template <typename Kind>
QString kindText(Kind value, Kind fallback, const QString& unknown)
{
    // With "bundle" kept and the field at standard, "bundle" is written; once the field is combo,
    // "combo" is written whatever was kept.
    return value == fallback && !unknown.isEmpty() ? unknown : toText(value);
}

// An edit that sets another kind than the field holds drops the kept unknown text with it.
template <typename Kind>
void assignKind(Kind& field, QString& unknown, const std::optional<Kind>& given)
{
    // An edit that repeats the current value changes nothing, so a form that sends back standard
    // for a row stored as "bundle" leaves "bundle" in place.
    if (given && *given != field) {
        field = *given;
        unknown.clear();
    }
}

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
        // Elements that are no objects are skipped without failing the list, so an index in the
        // result can be lower than the stored position. variationStoredAt corrects for this.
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
    // A text that is present but empty counts as held, so meta doesn't replace it. A meta value of
    // another type than string is ignored.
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
    // Treating empty as none keeps an empty meta text from replacing a default such as "Pcs".
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

bool metaHas(const QJsonObject& meta, const char* key)
{
    const QJsonValue v = meta.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull();
}

// Zero stands for not set: a tax rate of 0 takes 5 from the meta, while a rate of 12 stays 12
// whatever the meta says. The Money version below follows the same rule.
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

// For fields that are optional themselves. None in the edit means not mentioned, so this form can
// replace a value but not remove it; removal needs the overload below, which also looks at the
// edit's cleared fields.
template <typename T>
void assignGiven(std::optional<T>& field, const std::optional<T>& given)
{
    if (given)
        field = given;
}

// A field the edit clears loses its value unless the edit also gives one.
template <typename T>
void assignGiven(std::optional<T>& field, const std::optional<T>& given, const ProductEdit& edit, ProductEdit::Field which)
{
    if (given)
        field = given;
    else if (edit.clears(which))
        field.reset();
}

} // namespace

namespace {

// Positions in ProductModel::columns().
enum Column : int {
    // These values index both the cell array and kColumns, so the order must match the names below
    // entry for entry: cName is 3 and kColumns[3] is "name". A column inserted in one list only
    // shifts every later field onto the wrong value.
    cId, cBusinessId, cCategoryId, cName, cBarcode, cSku, cAlternativeName, cItemType, cCategoryName, cSubCategoryName,
    cBrandName, cRackLocation, cSupplierId, cSupplierName, cUnitType, cPurchaseUnit, cSaleUnit, cUnitConversionRatio,
    cPurchasePrice, cSellingPrice, cWholesalePrice, cSpecialPrice, cTaxRate, cTaxType, cDiscountPercent, cStockQuantity,
    cLowStockThreshold, cExpiryDate, cBatchNumber, cWarrantyText, cLoyaltyPoints, cBarcodeSymbology, cVariationsJson,
    cComboItemsJson, cImeiSerialsJson, cIsActive, cImageUrl, cCreatedAt, cUpdatedAt,
};

// The compiler rejects too many names, but too few would leave null pointers at the end of the
// array, so kColumnCount has to grow and shrink with this list.
const std::array<const char*, ProductModel::kColumnCount> kColumns = {
    "id", "business_id", "category_id", "name", "barcode", "sku", "alternative_name", "item_type", "category_name",
    "sub_category_name", "brand_name", "rack_location", "supplier_id", "supplier_name", "unit_type", "purchase_unit",
    "sale_unit", "unit_conversion_ratio", "purchase_price", "selling_price", "wholesale_price", "special_price", "tax_rate",
    "tax_type", "discount_percent", "stock_quantity", "low_stock_threshold", "expiry_date", "batch_number", "warranty_text",
    "loyalty_points", "barcode_symbology", "variations_json", "combo_items_json", "imei_serials_json", "is_active",
    "image_url", "created_at", "updated_at",
};

// Any plain value in its text form; a list or a map is no text.
bool anyText(const ProductCell& c, QString& out)
{
    if (c.kind == ProductCell::Kind::nested)
        return false;
    // A missing value leaves the output untouched and still succeeds, so a row without an id is
    // not refused here.
    if (auto text = c.textForm())
        out = *text;
    return true;
}

// Text or null; another kind is a wrong row.
bool optionalText(const ProductCell& c, std::optional<QString>& out)
{
    if (c.isMissing())
        return true;
    // Stricter than anyText: a numeric category_id fails the row, while a numeric id of 7 is taken
    // as "7".
    if (c.kind != ProductCell::Kind::text)
        return false;
    out = c.text;
    return true;
}

QString textOrDefault(const ProductCell& c, const QString& fallback)
{
    // A number, a flag or an empty text gives the fallback and doesn't fail the row, unlike in
    // optionalText.
    return c.kind == ProductCell::Kind::text && !c.text.isEmpty() ? c.text : fallback;
}

std::optional<QDateTime> dateTimeOf(const ProductCell& c)
{
    // Missing and nested cells turn into an empty text, which storedTimeOf reads as no time.
    return ProductModel::storedTimeOf(c.textForm().value_or(QString()));
}

} // namespace

const std::array<const char*, ProductModel::kColumnCount>& ProductModel::columns()
{
    return kColumns;
}

std::optional<ProductModel> ProductModel::fromJson(const QJsonObject& row, QString* error)
{
    std::array<ProductCell, kColumnCount> values;
    // A key the row lacks gives an undefined value and so an absent cell, which lets partial rows
    // decode with defaults.
    for (int i = 0; i < kColumnCount; ++i)
        values[i] = ProductCell::of(row.value(QLatin1String(kColumns[i])));
    return fromValues(values, error);
}

// Only the text columns checked in the two loops can fail the row; kinds, units, numbers, amounts,
// flags and times fall back to defaults. The first wrong column ends the read, its name goes to
// *error when one is given, and no half-filled model is returned.
std::optional<ProductModel> ProductModel::fromValues(const std::array<ProductCell, kColumnCount>& v, QString* error)
{
    ProductModel p;
    const auto fail = [error](Column c) {
        if (error)
            *error = QString::fromLatin1(kColumns[c]);
        return std::nullopt;
    };
    for (auto [c, field] : {std::pair{cId, &p.id}, std::pair{cBusinessId, &p.businessId}, std::pair{cName, &p.name}})
        if (!anyText(v[c], *field))
            return fail(c);
    // The pointers lead into p, so the loop fills the model directly. A text column that is
    // missing from this table would be dropped without any error.
    const std::pair<Column, std::optional<QString>*> texts[] = {
        {cCategoryId, &p.categoryId},         {cBarcode, &p.barcode},           {cSku, &p.sku},
        {cAlternativeName, &p.alternativeName}, {cCategoryName, &p.categoryName}, {cSubCategoryName, &p.subCategoryName},
        {cBrandName, &p.brandName},           {cRackLocation, &p.rackLocation}, {cSupplierId, &p.supplierId},
        {cSupplierName, &p.supplierName},     {cBatchNumber, &p.batchNumber},   {cWarrantyText, &p.warrantyText},
        {cVariationsJson, &p.variationsJson}, {cComboItemsJson, &p.comboItemsJson}, {cImeiSerialsJson, &p.imeiSerialsJson},
        {cImageUrl, &p.imageUrl},
    };
    for (const auto& [c, field] : texts)
        if (!optionalText(v[c], *field))
            return fail(c);

    // The raw texts are held in locals because each is used twice: first to read the kind, then to
    // check whether that kind accounts for the text.
    const QString itemTypeText = textOrDefault(v[cItemType], QString());
    const QString taxTypeText = textOrDefault(v[cTaxType], QString());
    const QString symbologyText = textOrDefault(v[cBarcodeSymbology], QString());
    p.itemType = itemTypeFromText(itemTypeText);
    p.unitType = unitTypeFromText(textOrDefault(v[cUnitType], QString()));
    p.purchaseUnit = textOrDefault(v[cPurchaseUnit], kPcs);
    p.saleUnit = textOrDefault(v[cSaleUnit], kPcs);
    p.taxType = taxTypeFromText(taxTypeText);
    p.barcodeSymbology = barcodeSymbologyFromText(symbologyText);
    // This has to follow the three kind reads, since unknownText compares each stored text with
    // the kind already set in p.
    p.unknownKinds = {unknownText(itemTypeText, p.itemType), unknownText(taxTypeText, p.taxType),
                      unknownText(symbologyText, p.barcodeSymbology)};

    p.unitConversionRatio = positiveRatio(lenientNumber(v[cUnitConversionRatio], 1));
    p.purchasePrice = lenientMoney(v[cPurchasePrice]);
    p.sellingPrice = lenientMoney(v[cSellingPrice]);
    p.wholesalePrice = lenientMoney(v[cWholesalePrice]);
    p.specialPrice = lenientMoney(v[cSpecialPrice]);
    p.taxRate = lenientNumber(v[cTaxRate], 0);
    p.discountPercent = lenientNumber(v[cDiscountPercent], 0);
    p.stockQuantity = lenientNumber(v[cStockQuantity], 0);
    p.lowStockThreshold = lenientNumber(v[cLowStockThreshold], 0);
    p.loyaltyPoints = lenientNumber(v[cLoyaltyPoints], 0);
    // A row without a readable is_active counts as active.
    p.isActive = lenientFlag(v[cIsActive], true);

    p.expiryDate = dateTimeOf(v[cExpiryDate]);
    p.updatedAt = dateTimeOf(v[cUpdatedAt]);
    // createdAt is not optional, so a missing or unreadable time becomes the clock's current one.
    // Decoding such a row twice can therefore give two different creation times.
    if (auto created = dateTimeOf(v[cCreatedAt]))
        p.createdAt = *created;
    else
        p.createdAt = Clock::instance().now();
    return p;
}

// Extends the update form with the identity and creation columns. toUpdateJson leaves those three
// out, so an update payload carries nothing that would change the product's id, business or
// creation time.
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
    // Absent optionals are written as explicit nulls and not left out, so a cleared field is
    // visible to the receiver as cleared.
    return QJsonObject{{"category_id", jsonOrNull(categoryId)},
                       {"name", name},
                       {"barcode", jsonOrNull(barcode)},
                       {"sku", jsonOrNull(sku)},
                       {"alternative_name", jsonOrNull(alternativeName)},
                       {"item_type", kindText(itemType, ItemType::standard, unknownKinds.itemType)},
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
                       {"tax_type", kindText(taxType, TaxType::exclusive, unknownKinds.taxType)},
                       {"discount_percent", discountPercent},
                       {"stock_quantity", stockQuantity},
                       {"low_stock_threshold", lowStockThreshold},
                       {"expiry_date", isoOrNull(expiryDate)},
                       {"batch_number", jsonOrNull(batchNumber)},
                       {"warranty_text", jsonOrNull(warrantyText)},
                       {"loyalty_points", loyaltyPoints},
                       {"barcode_symbology", kindText(barcodeSymbology, BarcodeSymbology::code128, unknownKinds.barcodeSymbology)},
                       {"variations_json", jsonOrNull(variationsJson)},
                       {"combo_items_json", jsonOrNull(comboItemsJson)},
                       {"imei_serials_json", jsonOrNull(imeiSerialsJson)},
                       {"is_active", isActive},
                       {"image_url", jsonOrNull(imageUrl)},
                       {"updated_at", isoOrNull(updatedAt)}};
}

// Writes the fields that mergeExtendedMeta reads back, under the same keys, plus updated_at, which
// the merge ignores. A field added on one side only would be stored and never restored, or looked
// for and never found. Name, barcode, purchase and selling price, stock figures, expiry date and
// image are not part of it. Without an update time of its own the meta gets the current one, where
// toUpdateJson writes null.
QJsonObject ProductModel::toExtendedMetaJson() const
{
    return QJsonObject{{"category_id", jsonOrNull(categoryId)},
                       {"sku", jsonOrNull(sku)},
                       {"alternative_name", jsonOrNull(alternativeName)},
                       {"item_type", kindText(itemType, ItemType::standard, unknownKinds.itemType)},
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
                       {"tax_type", kindText(taxType, TaxType::exclusive, unknownKinds.taxType)},
                       {"discount_percent", discountPercent},
                       {"batch_number", jsonOrNull(batchNumber)},
                       {"warranty_text", jsonOrNull(warrantyText)},
                       {"loyalty_points", loyaltyPoints},
                       {"barcode_symbology", kindText(barcodeSymbology, BarcodeSymbology::code128, unknownKinds.barcodeSymbology)},
                       {"variations_json", jsonOrNull(variationsJson)},
                       {"combo_items_json", jsonOrNull(comboItemsJson)},
                       {"imei_serials_json", jsonOrNull(imeiSerialsJson)},
                       {"is_active", isActive},
                       {"updated_at", (updatedAt ? *updatedAt : Clock::instance().now()).toString(Qt::ISODateWithMs)}};
}

// Fills gaps in a copy of the record: where the record holds a value of its own, that value wins
// over the meta. The exception is is_active, where a readable meta value replaces the record's.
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
    if (auto t = metaText(meta, "item_type"); t && p.itemType == ItemType::standard && p.unknownKinds.itemType.isEmpty()) {
        p.itemType = itemTypeFromText(*t);
        p.unknownKinds.itemType = unknownText(*t, p.itemType);
    }
    if (auto t = metaText(meta, "unit_type"); t && p.unitType == UnitType::single)
        p.unitType = unitTypeFromText(*t);
    // The match with "Pcs" is exact: "Box" stays, and so does "pcs" in lower case.
    if (auto t = metaText(meta, "purchase_unit"); t && p.purchaseUnit == kPcs)
        p.purchaseUnit = *t;
    if (auto t = metaText(meta, "sale_unit"); t && p.saleUnit == kPcs)
        p.saleUnit = *t;
    if (auto t = metaText(meta, "tax_type"); t && p.taxType == TaxType::exclusive && p.unknownKinds.taxType.isEmpty()) {
        p.taxType = taxTypeFromText(*t);
        p.unknownKinds.taxType = unknownText(*t, p.taxType);
    }
    if (auto t = metaText(meta, "barcode_symbology");
        t && p.barcodeSymbology == BarcodeSymbology::code128 && p.unknownKinds.barcodeSymbology.isEmpty()) {
        p.barcodeSymbology = barcodeSymbologyFromText(*t);
        p.unknownKinds.barcodeSymbology = unknownText(*t, p.barcodeSymbology);
    }

    // A ratio of 1 counts as not set. A meta value of 12 then applies, while 0 or an unreadable
    // text ends as 1 again.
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

// Applies an edit to a copy: given fields overwrite, fields not mentioned stay. The calls that
// also pass a ProductEdit::Field can empty the field, and the three kinds go through assignKind so
// that a kept unknown text doesn't outlive a change of kind.
ProductModel ProductModel::withEdit(const ProductEdit& e) const
{
    ProductModel p = *this;
    assignGiven(p.categoryId, e.categoryId);
    assignGiven(p.name, e.name);
    assignGiven(p.barcode, e.barcode, e, ProductEdit::Field::barcode);
    assignGiven(p.sku, e.sku, e, ProductEdit::Field::sku);
    assignGiven(p.alternativeName, e.alternativeName, e, ProductEdit::Field::alternativeName);
    assignKind(p.itemType, p.unknownKinds.itemType, e.itemType);
    assignGiven(p.categoryName, e.categoryName, e, ProductEdit::Field::categoryName);
    assignGiven(p.subCategoryName, e.subCategoryName, e, ProductEdit::Field::subCategoryName);
    assignGiven(p.brandName, e.brandName, e, ProductEdit::Field::brandName);
    assignGiven(p.rackLocation, e.rackLocation, e, ProductEdit::Field::rackLocation);
    assignGiven(p.supplierId, e.supplierId, e, ProductEdit::Field::supplierId);
    assignGiven(p.supplierName, e.supplierName, e, ProductEdit::Field::supplierName);
    assignGiven(p.unitType, e.unitType);
    assignGiven(p.purchaseUnit, e.purchaseUnit);
    assignGiven(p.saleUnit, e.saleUnit);
    // Not passed through assignGiven, because an edited ratio needs the same guard as a stored
    // one: 0 or -2 is saved as 1.
    if (e.unitConversionRatio)
        p.unitConversionRatio = positiveRatio(*e.unitConversionRatio);
    assignGiven(p.purchasePrice, e.purchasePrice);
    assignGiven(p.sellingPrice, e.sellingPrice);
    assignGiven(p.wholesalePrice, e.wholesalePrice);
    assignGiven(p.specialPrice, e.specialPrice);
    assignGiven(p.taxRate, e.taxRate);
    assignKind(p.taxType, p.unknownKinds.taxType, e.taxType);
    assignGiven(p.discountPercent, e.discountPercent);
    assignGiven(p.stockQuantity, e.stockQuantity);
    assignGiven(p.lowStockThreshold, e.lowStockThreshold);
    assignGiven(p.expiryDate, e.expiryDate, e, ProductEdit::Field::expiryDate);
    assignGiven(p.batchNumber, e.batchNumber, e, ProductEdit::Field::batchNumber);
    assignGiven(p.warrantyText, e.warrantyText, e, ProductEdit::Field::warrantyText);
    assignGiven(p.loyaltyPoints, e.loyaltyPoints);
    assignKind(p.barcodeSymbology, p.unknownKinds.barcodeSymbology, e.barcodeSymbology);
    assignGiven(p.variationsJson, e.variationsJson, e, ProductEdit::Field::variationsJson);
    assignGiven(p.comboItemsJson, e.comboItemsJson, e, ProductEdit::Field::comboItemsJson);
    assignGiven(p.imeiSerialsJson, e.imeiSerialsJson, e, ProductEdit::Field::imeiSerialsJson);
    assignGiven(p.isActive, e.isActive);
    assignGiven(p.imageUrl, e.imageUrl);
    // Nothing here stamps the time of the edit. Without an updatedAt in the edit the copy keeps
    // the old one, so the caller has to supply it.
    assignGiven(p.updatedAt, e.updatedAt);
    return p;
}

std::optional<QDateTime> ProductModel::storedTimeOf(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // A text without an offset is taken as local time, and a date alone, such as 2025-03-01, as
    // the start of that day. With such an expiry date the product already counts as expired during
    // the day itself.
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

// Once there are variations, their stock replaces the product's own figure and isn't added to it:
// a product at 10 with variations of 3 and 4 has 7 on hand. A variations text that can't be
// decoded gives an empty list, and the product's own figure applies again.
double ProductModel::stockOnHand() const
{
    const QList<ProductVariation> all = variations();
    if (all.isEmpty())
        return stockQuantity;
    double sum = 0;
    for (const ProductVariation& v : all)
        sum += v.stockQuantity;
    return sum;
}

bool ProductModel::isLowStock() const
{
    // The service check comes first, so an item that holds no stock is not reported as running
    // low.
    return !isService() && isAtLowStockLevel();
}

namespace {

// A variation without a price of its own sells and is bought at the product's.
Money ownOr(Money own, Money product)
{
    // A price of zero counts as no price, so a variation can't be given away by setting its price
    // to 0.
    return own.isPositive() ? own : product;
}

} // namespace

Money ProductModel::stockValue() const
{
    const QList<ProductVariation> all = variations();
    if (all.isEmpty())
        return sellingPrice.times(stockQuantity);
    Money sum;
    // With a product price of 100, two pieces of a variation without a price and one piece at 150
    // give 200 + 150 = 350. The product's own stock quantity plays no part here.
    for (const ProductVariation& v : all)
        sum += ownOr(v.sellingPrice, sellingPrice).times(v.stockQuantity);
    return sum;
}

Money ProductModel::stockProfit() const
{
    const QList<ProductVariation> all = variations();
    if (all.isEmpty())
        return (sellingPrice - purchasePrice).times(stockQuantity);
    Money sum;
    // Each price falls back separately: a variation selling at 150 without a purchase price, in a
    // product bought at 80, earns 70 a piece.
    for (const ProductVariation& v : all)
        sum += (ownOr(v.sellingPrice, sellingPrice) - ownOr(v.purchasePrice, purchasePrice)).times(v.stockQuantity);
    return sum;
}

bool ProductModel::isExpired(const QDateTime& now) const
{
    // The comparison is strict, so a product is not yet expired at the exact moment of its expiry
    // date. One without a date never expires.
    return expiryDate && *expiryDate < now;
}

bool ProductModel::isExpired() const { return isExpired(Clock::instance().now()); }

bool ProductModel::isExpiringSoon(const QDateTime& now) const
{
    // Expired products are ruled out first, so the difference below can't be negative and the two
    // states never overlap.
    if (!expiryDate || isExpired(now))
        return false;
    constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
    // The division drops part days: 30 days and 23 hours count as 30 and are still soon, a full 31
    // days are not.
    return now.msecsTo(*expiryDate) / kDayMs <= 30;
}

bool ProductModel::isExpiringSoon() const { return isExpiringSoon(Clock::instance().now()); }

Money ProductModel::priceForTier(const QString& tier) const
{
    // The tier must be exactly "wholesale" in lower case. Any other tier, or a wholesale price
    // that isn't positive, gets the selling price.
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
    // With neither barcode nor SKU the label code comes from the id: "3f2a91bc-7d4e" gives
    // "3F2A91BC7D". Ids that share their first ten characters would share the code, and a shorter
    // id is used whole.
    QString compact = id;
    compact.remove(QLatin1Char('-'));
    return compact.left(10).toUpper();
}

QList<ProductVariation> ProductModel::variations() const { return decodedObjects<ProductVariation>(variationsJson); }

std::optional<ProductVariation> ProductModel::variationStoredAt(int position) const
{
    const auto array = storedArray(variationsJson);
    // The position counts elements of the stored array, not of variations(), and a position
    // holding something other than an object has no variation.
    if (!array || position < 0 || position >= array->size() || !array->at(position).isObject())
        return std::nullopt;
    // The decoded list leaves out elements that are no objects.
    int before = 0;
    // In [object, 5, object], position 2 has one object before it, so the result is entry 1 of the
    // decoded list.
    for (int i = 0; i < position; ++i)
        before += array->at(i).isObject() ? 1 : 0;
    const QList<ProductVariation> all = variations();
    // When one object fails to decode, variations() is empty although the array is not; this check
    // then prevents reading past its end.
    if (before >= all.size())
        return std::nullopt;
    return all.at(before);
}

QList<ProductComboItem> ProductModel::comboItems() const { return decodedObjects<ProductComboItem>(comboItemsJson); }

QStringList ProductModel::imeiSerials() const
{
    const auto array = storedArray(imeiSerialsJson);
    if (!array)
        return {};
    QStringList out;
    for (const QJsonValue& element : *array) {
        // Serials stored as numbers are accepted too, and a 15-digit IMEI comes out digit for
        // digit. Null and blank entries are left out, while a kept text retains its surrounding
        // blanks.
        const QString text = optionalTextForm(element).value_or(QString());
        if (!text.trimmed().isEmpty())
            out.append(text);
    }
    return out;
}

} // namespace tv
