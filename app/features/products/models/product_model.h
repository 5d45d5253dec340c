#pragma once
// One inventory item of a business: the row of `products` locally and on the backend, the data of
// a deleted product in the recycle bin, and the source of its entry in the "product_meta" mirror
// domain. Its variations, combo components and serials are JSON texts inside the record; the
// record decodes them on request.
#include "product_combo_item.h"
#include "product_json_values.h"
#include "product_kinds.h"
#include "product_variation.h"

#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <optional>

namespace tv {

struct ProductEdit;

struct ProductModel {
    QString id{};
    QString businessId{};
    // The counter category (the "bills" category list) the billing counter files it under.
    std::optional<QString> categoryId{};
    QString name{};
    std::optional<QString> barcode{};
    std::optional<QString> sku{};
    std::optional<QString> alternativeName{};
    ItemType itemType = ItemType::standard;
    std::optional<QString> categoryName{};
    std::optional<QString> subCategoryName{};
    std::optional<QString> brandName{};
    std::optional<QString> rackLocation{};
    std::optional<QString> supplierId{};
    std::optional<QString> supplierName{};
    UnitType unitType = UnitType::single;
    QString purchaseUnit = QStringLiteral("Pcs");
    // Stock is counted in the sale unit.
    QString saleUnit = QStringLiteral("Pcs");
    // Sale units in one purchase unit; always above 0.
    double unitConversionRatio = 1;
    Money purchasePrice{};
    Money sellingPrice{};
    // Zero: no wholesale price.
    Money wholesalePrice{};
    Money specialPrice{};
    double taxRate = 0; // percent
    TaxType taxType = TaxType::exclusive;
    double discountPercent = 0;
    // In sale units; may be fractional and may go below 0.
    double stockQuantity = 0;
    double lowStockThreshold = 0;
    std::optional<QDateTime> expiryDate{};
    std::optional<QString> batchNumber{};
    std::optional<QString> warrantyText{};
    double loyaltyPoints = 0;
    BarcodeSymbology barcodeSymbology = BarcodeSymbology::code128;
    std::optional<QString> variationsJson{};
    std::optional<QString> comboItemsJson{};
    std::optional<QString> imeiSerialsJson{};
    bool isActive = true;
    std::optional<QString> imageUrl{};
    // Set by every read and by the store; a plain value holds none (reading the clock for every
    // value made would cost a time-zone lookup each).
    QDateTime createdAt{};
    std::optional<QDateTime> updatedAt{};
    // The stored texts of kinds this build does not know (a newer build's item type, tax type or
    // symbology). The field then reads as its default and the text is written back as it was, so
    // an edit here does not turn a newer kind into the default; setting another kind drops it.
    struct UnknownKinds {
        QString itemType{};
        QString taxType{};
        QString barcodeSymbology{};
        bool operator==(const UnknownKinds&) const = default;
    };
    UnknownKinds unknownKinds{};

    // Reads a local row, a backend row or a recycle-bin copy. An optional text holding another
    // kind of value fails the whole read (none, the key in *error). Numbers and amounts also
    // read from numeric text (a missing or unreadable one is its default); a conversion ratio
    // not above 0 reads as 1; texts of the closed sets read as their default when empty or
    // unknown; an unreadable expiry or update time reads as none, an unreadable creation time as
    // the time of reading.
    static std::optional<ProductModel> fromJson(const QJsonObject& row, QString* error = nullptr);
    // The 39 columns in table order, and the same reading from one value per column in that
    // order: for reads of many rows, whose columns are looked up once.
    static constexpr int kColumnCount = 39;
    static const std::array<const char*, kColumnCount>& columns();
    static std::optional<ProductModel> fromValues(const std::array<ProductCell, kColumnCount>& values, QString* error = nullptr);
    // All 39 columns, in table order.
    QJsonObject toJson() const;
    // The columns an update writes: all but `id`, `business_id` and `created_at`.
    QJsonObject toUpdateJson() const;

    // The fields that travel between devices in "product_meta" (28 keys); `updated_at` is the
    // record's, or the current time when it has none.
    QJsonObject toExtendedMetaJson() const;
    // A copy completed from a meta map: the record's own values win wherever set, the meta fills
    // what the record lacks; `is_active` is the one key on which the meta wins.
    ProductModel mergeExtendedMeta(const QJsonObject& meta) const;
    // A copy with every field the edit gives replaced; `id`, `businessId` and `createdAt` are
    // always kept, a field the edit leaves out keeps its value, and a field it names as cleared
    // loses it.
    ProductModel withEdit(const ProductEdit& edit) const;

    // What the product holds: with variations, the sum of their own stock (the product's stored
    // figure then counts for nothing); without, its stored figure. Every shown stock and
    // low-stock rule reads this.
    double stockOnHand() const;
    // The stock on hand at or below the threshold, whatever the kind (a tile shows the figure as
    // it stands).
    bool isAtLowStockLevel() const { return stockOnHand() <= lowStockThreshold; }
    // A service is never low; anything else is low at or below its threshold (0 of 0 is low).
    bool isLowStock() const;
    // The stock on hand at selling prices, and its margin over purchase prices: each variation at
    // its own prices (the product's where the variation has none), else the product's.
    Money stockValue() const;
    Money stockProfit() const;
    // A stored time as the record reads it (the expiry, the update and creation times); none when
    // blank or unreadable.
    static std::optional<QDateTime> storedTimeOf(const QString& text);
    bool isExpired(const QDateTime& now) const;
    bool isExpired() const;
    // Not expired, and at most 30 whole days (24-hour periods) left.
    bool isExpiringSoon(const QDateTime& now) const;
    bool isExpiringSoon() const;
    bool isDualUnit() const { return unitType == UnitType::dual && unitConversionRatio > 1; }
    bool isService() const { return itemType == ItemType::service; }
    // The wholesale price for the wholesale tier when there is one, else the selling price.
    Money priceForTier(const QString& tier) const;
    // The barcode, else the SKU (trimmed, when not blank), else the first 10 characters of the
    // id without dashes, in capitals.
    QString displayBarcode() const;
    // Decoded from their JSON texts; empty when the text is blank or anything in it fails.
    QList<ProductVariation> variations() const;
    // The variation stored at the position of the variations text, counting every element; none
    // when that element is no variation or the text does not decode.
    std::optional<ProductVariation> variationStoredAt(int position) const;
    QList<ProductComboItem> comboItems() const;
    // The serials that are not blank, kept as written.
    QStringList imeiSerials() const;

    bool operator==(const ProductModel&) const = default;
};

// The fields of a product that an edit may replace; what is left out keeps its value, unless
// the edit names it as cleared.
struct ProductEdit {
    // The optional fields an edit can empty: a text the user erased, a choice set back to none,
    // a removed expiry date, a list emptied of its last entry.
    enum class Field {
        barcode,
        sku,
        alternativeName,
        categoryName,
        subCategoryName,
        brandName,
        rackLocation,
        supplierId,
        supplierName,
        expiryDate,
        batchNumber,
        warrantyText,
        variationsJson,
        comboItemsJson,
        imeiSerialsJson,
    };

    std::optional<QString> categoryId{};
    std::optional<QString> name{};
    std::optional<QString> barcode{};
    std::optional<QString> sku{};
    std::optional<QString> alternativeName{};
    std::optional<ItemType> itemType{};
    std::optional<QString> categoryName{};
    std::optional<QString> subCategoryName{};
    std::optional<QString> brandName{};
    std::optional<QString> rackLocation{};
    std::optional<QString> supplierId{};
    std::optional<QString> supplierName{};
    std::optional<UnitType> unitType{};
    std::optional<QString> purchaseUnit{};
    std::optional<QString> saleUnit{};
    std::optional<double> unitConversionRatio{};
    std::optional<Money> purchasePrice{};
    std::optional<Money> sellingPrice{};
    std::optional<Money> wholesalePrice{};
    std::optional<Money> specialPrice{};
    std::optional<double> taxRate{};
    std::optional<TaxType> taxType{};
    std::optional<double> discountPercent{};
    std::optional<double> stockQuantity{};
    std::optional<double> lowStockThreshold{};
    std::optional<QDateTime> expiryDate{};
    std::optional<QString> batchNumber{};
    std::optional<QString> warrantyText{};
    std::optional<double> loyaltyPoints{};
    std::optional<BarcodeSymbology> barcodeSymbology{};
    std::optional<QString> variationsJson{};
    std::optional<QString> comboItemsJson{};
    std::optional<QString> imeiSerialsJson{};
    std::optional<bool> isActive{};
    std::optional<QString> imageUrl{};
    std::optional<QDateTime> updatedAt{};
    // Emptied by this edit; a value given for the same field wins.
    QList<Field> cleared{};

    void clear(Field field)
    {
        if (!cleared.contains(field))
            cleared << field;
    }
    bool clears(Field field) const { return cleared.contains(field); }
};

} // namespace tv
