/*
 * Creates, reads, writes and edits the label settings of one business. A row comes in through
 * fromJson and leaves through toJson, and a business without one starts from defaults. Edits work
 * on copies: applyPreset overwrites the layout fields and passes the result through stamped, which
 * sets the time of change. The key names in fromJson and toJson have to stay the same on both
 * sides, or a saved value would be lost on the next read.
 */
#include "barcode_settings_model.h"

#include "barcode_label_preset.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

namespace tv {

BarcodeSettingsModel BarcodeSettingsModel::defaults(const QString& businessId)
{
    // Fields not set below keep the initial values of the struct, such as 1 column and a
    // horizontal gap of 2 mm. Together with these they equal the "80mm_receipt_tag" preset (68 x
    // 40, gaps 2 and 4, margin 2), so a change to that preset has to be repeated here.
    BarcodeSettingsModel s;
    s.id = businessId;
    s.businessId = businessId;
    s.presetName = QStringLiteral("80mm_receipt_tag");
    s.pageMode = kDynamicRoll;
    s.labelWidthMm = 68;
    s.labelHeightMm = 40;
    s.verticalGapMm = 4;
    s.pageMarginMm = 2;
    s.barcodeHeightMm = 15;
    s.updatedAt = Clock::instance().now().toLocalTime();
    return s;
}

std::optional<BarcodeSettingsModel> BarcodeSettingsModel::fromJson(const QJsonObject& json, QString* error)
{
    BarcodeSettingsModel s;
    JsonRowReader read(json);
    read.anyText("business_id", s.businessId);
    // Set before "id" is read, so a row without its own id takes the business id.
    s.id = s.businessId;
    read.anyText("id", s.id);
    read.anyText("default_symbology", s.defaultSymbology);
    read.anyText("preset_name", s.presetName);
    read.anyText("page_mode", s.pageMode);
    read.number("label_width_mm", s.labelWidthMm);
    read.number("label_height_mm", s.labelHeightMm);
    read.integer("columns_count", s.columnsCount);
    read.number("horizontal_gap_mm", s.horizontalGapMm);
    read.number("vertical_gap_mm", s.verticalGapMm);
    read.number("page_margin_mm", s.pageMarginMm);
    read.number("barcode_height_mm", s.barcodeHeightMm);
    read.number("font_size_pt", s.fontSizePt);
    read.looseFlag("show_business_name", s.showBusinessName);
    read.looseFlag("show_item_name", s.showItemName);
    read.looseFlag("show_price", s.showPrice);
    read.anyText("price_prefix", s.pricePrefix);
    read.looseFlag("show_wholesale_price", s.showWholesalePrice);
    read.looseFlag("show_item_code", s.showItemCode);
    read.looseFlag("show_barcode_digits", s.showBarcodeDigits);
    read.looseFlag("show_category", s.showCategory);
    read.looseFlag("show_brand", s.showBrand);
    read.looseFlag("show_unit", s.showUnit);
    read.looseFlag("show_rack", s.showRack);
    read.text("custom_line_1", s.customLine1);
    read.text("custom_line_2", s.customLine2);
    // A stamp that cannot be read is the time of reading; which of two copies is newer is
    // decided before this, on the stamps as stored.
    s.updatedAt = read.dateTime("updated_at").value_or(Clock::instance().now().toLocalTime());
    // The reader collects failures while the fields are read, so one check at the end covers them
    // all and a half-read model is not returned.
    if (!read.finish(error))
        return std::nullopt;
    return s;
}

QJsonObject BarcodeSettingsModel::toJson() const
{
    // The stamp is written with milliseconds, so two edits within one second can still be told
    // apart.
    return {{"id", id},
            {"business_id", businessId},
            {"default_symbology", defaultSymbology},
            {"preset_name", presetName},
            {"page_mode", pageMode},
            {"label_width_mm", labelWidthMm},
            {"label_height_mm", labelHeightMm},
            {"columns_count", columnsCount},
            {"horizontal_gap_mm", horizontalGapMm},
            {"vertical_gap_mm", verticalGapMm},
            {"page_margin_mm", pageMarginMm},
            {"barcode_height_mm", barcodeHeightMm},
            {"font_size_pt", fontSizePt},
            {"show_business_name", showBusinessName},
            {"show_item_name", showItemName},
            {"show_price", showPrice},
            {"price_prefix", pricePrefix},
            {"show_wholesale_price", showWholesalePrice},
            {"show_item_code", showItemCode},
            {"show_barcode_digits", showBarcodeDigits},
            {"show_category", showCategory},
            {"show_brand", showBrand},
            {"show_unit", showUnit},
            {"show_rack", showRack},
            {"custom_line_1", jsonOrNull(customLine1)},
            {"custom_line_2", jsonOrNull(customLine2)},
            {"updated_at", updatedAt.toString(Qt::ISODateWithMs)}};
}

BarcodeSettingsModel BarcodeSettingsModel::applyPreset(const BarcodeLabelPreset& preset) const
{
    // Barcode height, font size, flags and texts stay as the business set them. Applying "a4_65"
    // gives 38.1 x 21.2 mm labels in 5 columns but leaves a 12 mm barcode at 12 mm.
    BarcodeSettingsModel s = *this;
    s.presetName = preset.id;
    s.pageMode = preset.pageMode;
    s.labelWidthMm = preset.labelWidthMm;
    s.labelHeightMm = preset.labelHeightMm;
    s.columnsCount = preset.columns;
    s.horizontalGapMm = preset.horizontalGapMm;
    s.verticalGapMm = preset.verticalGapMm;
    s.pageMarginMm = preset.pageMarginMm;
    return s.stamped();
}

BarcodeSettingsModel BarcodeSettingsModel::stamped() const
{
    // The stamp takes part in operator==, so a stamped copy normally differs from its source even
    // when no setting changed.
    BarcodeSettingsModel s = *this;
    s.updatedAt = Clock::instance().now().toLocalTime();
    return s;
}

} // namespace tv
