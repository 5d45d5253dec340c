/*
 * Turns a product record into the text fields of its editor and reads those fields back, either as
 * a new product or as an edit of an existing one. The functions hold no state: a form starts in
 * blank or of, refusal decides whether it may be saved, then draftOf builds the whole product. The
 * edit path runs through draftOf as well and compares the form with a copy taken when the editor
 * opened. Text that reads as no number falls back to a default instead of failing, so the checks
 * in refusal have to come before a save.
 */
#include "product_form.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <cmath>

namespace tv::product_form {

namespace {

// Gives the trimmed text, so " A1 " is stored as "A1" and a field holding only spaces counts as
// empty.
std::optional<QString> unlessBlank(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// Rounds to the nearest whole number, halves away from zero: 4.5 shows as "5" and 5.4 as "5" too.
QString wholeText(double value)
{
    return QString::number(std::llround(value));
}

// An amount that fromDouble gives no value for becomes a default Money, so one odd price does not
// stop the rest of the form from being read.
Money money(double amount)
{
    return Money::fromDouble(amount).value_or(Money{});
}

// The fallback stands in only for text that is no number. A typed 0 or a negative number is passed
// on as it is, so callers that need a positive value must test for it themselves.
double numberOr(const QString& text, double fallback)
{
    return number(text).value_or(fallback);
}

// A ratio of 0 or below would make no sense as a conversion between units, so "0", "-3" and blank
// text all become 1, which means one sale unit to a purchase unit.
double ratioOf(const ProductFormValues& form)
{
    const double r = numberOr(form.ratio, 1);
    return r > 0 ? r : 1;
}

// A service holds no stock, whatever text is still in the field from before the item type was
// switched.
double stockOf(const ProductFormValues& form)
{
    return form.itemType == ItemType::service ? 0 : numberOr(form.stock, 0);
}

QString jsonText(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// A text given when it holds one; cleared when the user emptied what the product had.
void giveText(std::optional<QString>& target, const QString& now, const QString& before, ProductEdit& edit, ProductEdit::Field field)
{
    // An unset target cannot tell a field that was blank all along from one the user has emptied,
    // so the text from before decides. "A1" turned into "  " marks the field for clearing; blank
    // before and after marks nothing.
    target = unlessBlank(now);
    if (!target && unlessBlank(before))
        edit.clear(field);
}

// A missing choice and a blank one are treated alike, so going from none to an empty text is not
// taken for a clearing.
void giveChoice(std::optional<QString>& target, const std::optional<QString>& now, const std::optional<QString>& before,
                ProductEdit& edit, ProductEdit::Field field)
{
    giveText(target, now.value_or(QString()), before.value_or(QString()), edit, field);
}

// Works as giveText does, but for lists already turned into JSON: no JSON means an empty list, and
// it is marked for clearing only if the opened form had entries.
template <typename List>
void giveList(std::optional<QString>& target, std::optional<QString> json, const List& before, ProductEdit& edit, ProductEdit::Field field)
{
    target = std::move(json);
    if (!target && !before.isEmpty())
        edit.clear(field);
}

} // namespace

std::optional<double> number(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString numberText(double value)
{
    if (value == std::floor(value))
        return QString::number(value, 'f', 0);
    return QString::number(value, 'f', 2);
}

// Twelve significant digits hide binary rounding noise, so a sum of 0.1 and 0.2 shows as "0.3",
// and unlike numberText this pads no zero after the last digit.
QString decimalText(double value)
{
    if (value == std::floor(value))
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', 12);
}

// All other fields keep the defaults of ProductFormValues. The name and the selling price start
// empty, so refusal turns the form down until both are filled.
ProductFormValues blank(const QString& initialBarcode)
{
    ProductFormValues form;
    form.barcode = initialBarcode.trimmed();
    return form;
}

// The result serves twice: as the form the user changes and, kept unchanged, as the opened form
// that editOf compares with. A field added here needs its counterpart in draftOf and editOf, or it
// will show in the editor without being saved.
ProductFormValues of(const ProductModel& p, const std::optional<QString>& storedImage)
{
    ProductFormValues form;
    form.name = p.name;
    form.alternativeName = p.alternativeName.value_or(QString());
    form.itemType = p.itemType;
    form.sku = p.sku.value_or(QString());
    form.categoryName = p.categoryName;
    form.subCategoryName = p.subCategoryName;
    form.brandName = p.brandName;
    form.rackLocation = p.rackLocation;
    form.supplierId = p.supplierId;
    form.supplierName = p.supplierName;
    form.barcode = p.barcode.value_or(QString());
    form.barcodeSymbology = p.barcodeSymbology;
    form.unitType = p.unitType;
    form.purchaseUnit = p.purchaseUnit;
    form.saleUnit = p.saleUnit;
    form.ratio = numberText(p.unitConversionRatio);
    form.purchasePrice = numberText(p.purchasePrice.toDouble());
    form.sellingPrice = numberText(p.sellingPrice.toDouble());
    // A zero wholesale or special price shows as an empty field rather than "0". draftOf reads the
    // empty field back as zero, so opening and saving leaves such a price as it was.
    form.wholesalePrice = p.wholesalePrice > Money{} ? numberText(p.wholesalePrice.toDouble()) : QString();
    form.specialPrice = p.specialPrice > Money{} ? numberText(p.specialPrice.toDouble()) : QString();
    form.taxRate = numberText(p.taxRate);
    form.taxType = p.taxType;
    form.discount = numberText(p.discountPercent);
    form.stock = numberText(p.stockQuantity);
    form.lowStock = wholeText(p.lowStockThreshold);
    form.batch = p.batchNumber.value_or(QString());
    form.expiryDate = p.expiryDate;
    form.warranty = p.warrantyText.value_or(QString());
    form.loyaltyPoints = wholeText(p.loyaltyPoints);
    // The record's own address comes first and the stored one only fills a gap. An address of
    // spaces counts as missing in both places.
    if (p.imageUrl && !p.imageUrl->trimmed().isEmpty())
        form.photoUrl = p.imageUrl;
    else if (storedImage && !storedImage->trimmed().isEmpty())
        form.photoUrl = storedImage;
    form.isActive = p.isActive;
    form.variations = p.variations();
    form.comboItems = p.comboItems();
    form.serials = p.imeiSerials();
    return form;
}

// The name and price message comes first, even while a picture is uploading. Blank or unreadable
// price text reads as 0 and is refused just like a typed 0 or "-5".
std::optional<QString> refusal(const ProductFormValues& form, bool uploading)
{
    if (form.name.trimmed().isEmpty() || numberOr(form.sellingPrice, 0) <= 0)
        return kMissingNameOrPrice;
    if (uploading)
        return kPhotoUploading;
    return std::nullopt;
}

ProductModel draftOf(const ProductFormValues& form)
{
    // Read before the other prices because the default cost depends on it: with a selling price of
    // 200 and no cost typed, the cost becomes 150. A typed cost of 0 stays 0.
    const double selling = numberOr(form.sellingPrice, 0);
    ProductModel p;
    p.name = form.name.trimmed();
    p.barcode = unlessBlank(form.barcode);
    p.sku = unlessBlank(form.sku);
    p.alternativeName = unlessBlank(form.alternativeName);
    p.itemType = form.itemType;
    p.categoryName = form.categoryName;
    p.subCategoryName = form.subCategoryName;
    p.brandName = form.brandName;
    p.rackLocation = form.rackLocation;
    p.supplierId = form.supplierId;
    p.supplierName = form.supplierName;
    p.unitType = form.unitType;
    p.purchaseUnit = form.purchaseUnit;
    p.saleUnit = form.saleUnit;
    p.unitConversionRatio = ratioOf(form);
    p.sellingPrice = money(selling);
    // A shop that leaves the cost out still sees a margin: a quarter under the selling price.
    p.purchasePrice = money(numberOr(form.purchasePrice, 0.75 * selling));
    p.wholesalePrice = money(numberOr(form.wholesalePrice, 0));
    p.specialPrice = money(numberOr(form.specialPrice, 0));
    p.taxRate = numberOr(form.taxRate, 0);
    p.taxType = form.taxType;
    p.discountPercent = numberOr(form.discount, 0);
    p.stockQuantity = stockOf(form);
    // The default of 5 applies to blank or unreadable text only; a typed 0 is kept as the
    // threshold.
    p.lowStockThreshold = numberOr(form.lowStock, 5);
    p.expiryDate = form.expiryDate;
    p.batchNumber = unlessBlank(form.batch);
    p.warrantyText = unlessBlank(form.warranty);
    p.loyaltyPoints = numberOr(form.loyaltyPoints, 0);
    p.barcodeSymbology = form.barcodeSymbology;
    p.variationsJson = variationsJson(form.variations);
    p.comboItemsJson = comboItemsJson(form.comboItems);
    p.imeiSerialsJson = serialsJson(form.serials);
    p.isActive = form.isActive;
    p.imageUrl = form.photoUrl;
    return p;
}

// Needs opened to be the form as it was filled, before any typing, because both the clearings and
// the stock test rest on that difference. Stock is compared as numbers, so "10" retyped as "10.0"
// is no change and sends nothing.
ProductEdit editOf(const ProductFormValues& form, const ProductFormValues& opened)
{
    using F = ProductEdit::Field;
    // Going through draftOf gives an edit the same trimming, defaults and limits as a new product,
    // so the two ways of saving cannot drift apart.
    const ProductModel read = draftOf(form);
    ProductEdit e;
    e.name = read.name;
    giveText(e.barcode, form.barcode, opened.barcode, e, F::barcode);
    giveText(e.sku, form.sku, opened.sku, e, F::sku);
    giveText(e.alternativeName, form.alternativeName, opened.alternativeName, e, F::alternativeName);
    e.itemType = read.itemType;
    giveChoice(e.categoryName, form.categoryName, opened.categoryName, e, F::categoryName);
    giveChoice(e.subCategoryName, form.subCategoryName, opened.subCategoryName, e, F::subCategoryName);
    giveChoice(e.brandName, form.brandName, opened.brandName, e, F::brandName);
    giveChoice(e.rackLocation, form.rackLocation, opened.rackLocation, e, F::rackLocation);
    giveChoice(e.supplierId, form.supplierId, opened.supplierId, e, F::supplierId);
    giveChoice(e.supplierName, form.supplierName, opened.supplierName, e, F::supplierName);
    e.unitType = read.unitType;
    e.purchaseUnit = read.purchaseUnit;
    e.saleUnit = read.saleUnit;
    e.unitConversionRatio = read.unitConversionRatio;
    e.purchasePrice = read.purchasePrice;
    e.sellingPrice = read.sellingPrice;
    e.wholesalePrice = read.wholesalePrice;
    e.specialPrice = read.specialPrice;
    e.taxRate = read.taxRate;
    e.taxType = read.taxType;
    e.discountPercent = read.discountPercent;
    e.lowStockThreshold = read.lowStockThreshold;
    e.expiryDate = form.expiryDate;
    // A date has no text to hand to giveText, so its removal is worked out here by the same rule:
    // set when opened, unset now.
    if (!form.expiryDate && opened.expiryDate)
        e.clear(F::expiryDate);
    giveText(e.batchNumber, form.batch, opened.batch, e, F::batchNumber);
    giveText(e.warrantyText, form.warranty, opened.warranty, e, F::warrantyText);
    e.loyaltyPoints = read.loyaltyPoints;
    e.barcodeSymbology = read.barcodeSymbology;
    giveList(e.variationsJson, read.variationsJson, opened.variations, e, F::variationsJson);
    giveList(e.comboItemsJson, read.comboItemsJson, opened.comboItems, e, F::comboItemsJson);
    giveList(e.imeiSerialsJson, read.imeiSerialsJson, opened.serials, e, F::imeiSerialsJson);
    e.isActive = read.isActive;
    if (!form.photoCleared)
        e.imageUrl = form.photoUrl;
    // The stock the editor showed may be old by now (a sale at the counter); only a typed count
    // replaces it, and the store books the difference as a counted stock.
    if (read.itemType == ItemType::service || numberOr(form.stock, 0) != numberOr(opened.stock, 0))
        e.stockQuantity = read.stockQuantity;
    return e;
}

// Selling at 200 with a cost of 150 gives 50 per unit and 25 percent. The cost default of draftOf
// is not used here: with the cost left blank there is no margin to show.
std::optional<ProductMargin> margin(const ProductFormValues& form)
{
    const double selling = numberOr(form.sellingPrice, 0);
    const double purchase = numberOr(form.purchasePrice, 0);
    if (selling <= 0 || purchase <= 0)
        return std::nullopt;
    ProductMargin m;
    m.percent = (selling - purchase) / selling * 100;
    m.perUnit = selling - purchase;
    // A pack price differs from the unit price only above a ratio of 1: a unit sold at 10 with 12
    // to the pack gives 120. The test also drops zero and negative ratios.
    const double ratio = numberOr(form.ratio, 1);
    if (form.unitType == UnitType::dual && ratio > 1)
        m.packRetail = selling * ratio;
    return m;
}

// An empty list gives none rather than "[]", which is what giveList relies on to notice a list the
// user has emptied.
std::optional<QString> variationsJson(const QList<ProductVariation>& variations)
{
    if (variations.isEmpty())
        return std::nullopt;
    QJsonArray array;
    for (const ProductVariation& v : variations)
        array.append(v.toJson());
    return jsonText(array);
}

std::optional<QString> comboItemsJson(const QList<ProductComboItem>& items)
{
    if (items.isEmpty())
        return std::nullopt;
    QJsonArray array;
    for (const ProductComboItem& item : items)
        array.append(item.toJson());
    return jsonText(array);
}

std::optional<QString> serialsJson(const QStringList& serials)
{
    if (serials.isEmpty())
        return std::nullopt;
    return jsonText(QJsonArray::fromStringList(serials));
}

// An empty editedId means a new product, which has no entry of its own to leave out, so only the
// bundles are dropped then.
QList<ProductModel> bundleCandidates(const QList<ProductModel>& products, const QString& editedId)
{
    QList<ProductModel> out;
    for (const ProductModel& p : products)
        if (p.itemType != ItemType::combo && (editedId.isEmpty() || p.id != editedId))
            out << p;
    return out;
}

// Fractions above 0 are kept: "0.5" stays 0.5, while "0", "-2" and "abc" all become 1.
double bundleQuantity(const QString& text)
{
    const double q = numberOr(text, 1);
    return q > 0 ? q : 1;
}

} // namespace tv::product_form
