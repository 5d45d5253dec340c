#pragma once
// The barcode-label settings of one business: the symbology for products that name none, the page
// layout (roll or A4 sheet, label size, columns, gaps, margin), the type sizes, which texts a
// label carries and its footer lines. One row per business, whose id is the business id.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct BarcodeLabelPreset;

struct BarcodeSettingsModel {
    // The page modes a layout knows; any other stored text lays out as an A4 sheet.
    static inline const QString kThermalRoll = QStringLiteral("thermal_roll");
    static inline const QString kDynamicRoll = QStringLiteral("dynamic_roll");
    static inline const QString kA4Sheet = QStringLiteral("a4_sheet");

    QString id{};
    QString businessId{};
    QString defaultSymbology = QStringLiteral("CODE128");
    QString presetName = QStringLiteral("50x30_thermal");
    QString pageMode = kThermalRoll;
    double labelWidthMm = 50;
    double labelHeightMm = 30;
    int columnsCount = 1;
    double horizontalGapMm = 2;
    double verticalGapMm = 2;
    double pageMarginMm = 3;
    double barcodeHeightMm = 12;
    double fontSizePt = 8;
    bool showBusinessName = true;
    bool showItemName = true;
    bool showPrice = true;
    QString pricePrefix = QStringLiteral("Rs. ");
    bool showWholesalePrice = false;
    bool showItemCode = true;
    bool showBarcodeDigits = true;
    bool showCategory = false;
    bool showBrand = false;
    bool showUnit = false;
    bool showRack = false;
    std::optional<QString> customLine1{};
    std::optional<QString> customLine2{};
    QDateTime updatedAt{};

    // What a business that has stored none starts with: the receipt-style tag on a dynamic roll.
    static BarcodeSettingsModel defaults(const QString& businessId);
    // Flags: a boolean as it is, a number true unless 0, anything else the default. A size that
    // is not a number, or a footer line that is not a text, fails the read (none, the key in
    // *error); every other missing key reads as the default of a row that lacks it.
    static std::optional<BarcodeSettingsModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    // The 27 keys; flags as booleans, the footer lines null when none.
    QJsonObject toJson() const;

    // The preset's page mode, sizes, gaps and margin, and its id as the preset name; every other
    // field as it was. Stamped now.
    BarcodeSettingsModel applyPreset(const BarcodeLabelPreset& preset) const;
    // The same settings stamped now, after an edit made on the copy.
    BarcodeSettingsModel stamped() const;

    // Whether any of the detail elements (category, brand, unit, rack) is on.
    bool showsDetails() const { return showCategory || showBrand || showUnit || showRack; }

    bool operator==(const BarcodeSettingsModel&) const = default;
};

} // namespace tv
