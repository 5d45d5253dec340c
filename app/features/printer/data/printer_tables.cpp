/*
 * Describes the printer feature's two settings tables for the offline store, one function for
 * each. Both start from a pulled table with upsert pushes and updated_at, name the flag columns
 * and hand the finished spec to TableSpecs.
 */
#include "printer_tables.h"

#include "core/offline/table_description.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerBarcodeLabelTables()
{
    TableSpec labels = TableSpec::pulledTable(QStringLiteral("barcode_settings"), PushKind::upsert, QStringLiteral("updated_at"));
    // The names are plain strings, so a typo or a column renamed elsewhere is not caught when
    // compiling.
    labels.flagColumns = {QStringLiteral("show_business_name"), QStringLiteral("show_item_name"), QStringLiteral("show_price"),
                          QStringLiteral("show_wholesale_price"), QStringLiteral("show_item_code"), QStringLiteral("show_barcode_digits"),
                          QStringLiteral("show_category"), QStringLiteral("show_brand"), QStringLiteral("show_unit"),
                          QStringLiteral("show_rack")};
    // The spec is a local of this function, so its flags are filled in before it is handed over.
    TableSpecs::add(labels);
}

TV_START_ONLY void registerPrinterTables()
{
    TableSpec settings = TableSpec::pulledTable(QStringLiteral("pos_settings"), PushKind::upsert, QStringLiteral("updated_at"));
    // These lists are kept by hand: barcode_settings has its own above, and the two share no
    // column names.
    settings.flagColumns = {QStringLiteral("auto_focus_search"),      QStringLiteral("enable_sound_beep"),
                            QStringLiteral("enable_wholesale_toggle"), QStringLiteral("allow_negative_stock"),
                            QStringLiteral("show_weight_calculator"),  QStringLiteral("show_cash_register"),
                            QStringLiteral("enable_rounding"),         QStringLiteral("show_logo_on_receipt"),
                            QStringLiteral("show_customer_on_receipt"), QStringLiteral("show_tax_on_receipt"),
                            QStringLiteral("show_discount_on_receipt"), QStringLiteral("show_barcode_on_receipt"),
                            QStringLiteral("show_cashier_on_receipt"), QStringLiteral("show_urdu_names")};
    TableSpecs::add(settings);
}

} // namespace tv
