/*
 * Keeps the table of built-in label layouts and finds one by its id. The table is built once, on
 * the first call of builtIn(), and find() walks that same list, so both see the same entries in
 * the same order. An id found here is what BarcodeSettingsModel::applyPreset stores as the preset
 * name.
 */
#include "barcode_label_preset.h"

namespace tv {

// Each row fills the struct by position: id, name, mode, width, height, columns, horizontal gap,
// vertical gap, margin. Reordering the fields of the struct would silently shift these numbers.
// For "a4_24", 3 x 63.5 + 2 x 2.5 + 2 x 6 gives 207.5 mm, inside the 210 mm width of A4.
const QList<BarcodeLabelPreset>& BarcodeLabelPreset::builtIn()
{
    static const QString dynamic = QStringLiteral("dynamic_roll");
    static const QString thermal = QStringLiteral("thermal_roll");
    static const QString sheet = QStringLiteral("a4_sheet");
    static const QList<BarcodeLabelPreset> presets{
        {"80mm_receipt_tag", "Receipt-Style Product Tag (72mm · Instant 1-Sec Scan)", dynamic, 68, 40, 1, 2, 4, 2},
        {"80mm_dynamic_roll", "80mm Dynamic Continuous Roll (Xprinter XP-365B / 72mm)", dynamic, 68, 38, 1, 2, 3, 2},
        {"80mm_2up_dynamic_roll", "80mm 2-Up Dynamic Roll (33 x 24 mm Pair)", dynamic, 33, 24, 2, 2, 3, 1.5},
        {"58mm_dynamic_roll", "58mm Dynamic Continuous Roll (48mm Safe)", dynamic, 46, 28, 1, 2, 3, 1.5},
        {"38x25_thermal", "38 x 25 mm (1-Up Thermal)", thermal, 38, 25, 1, 2, 2, 2},
        {"38x25_2up", "38 x 25 mm (2-Up Thermal Roll)", thermal, 38, 25, 2, 2, 2, 2},
        {"40x30_thermal", "40 x 30 mm (Standard Retail)", thermal, 40, 30, 1, 2, 2, 2},
        {"50x25_thermal", "50 x 25 mm (Pharmacy / Apparels)", thermal, 50, 25, 1, 2, 2, 2},
        {"50x30_thermal", "50 x 30 mm (Universal Thermal)", thermal, 50, 30, 1, 2, 2, 2},
        {"70x36_shelf", "70 x 36 mm (Shelf Price Tag)", thermal, 70, 36, 1, 2, 2, 2},
        {"80x40_shelf", "80 x 40 mm (Wide Shelf / Carton)", thermal, 80, 40, 1, 2, 2, 2},
        {"100x50_carton", "100 x 50 mm (Warehouse Carton)", thermal, 100, 50, 1, 2, 2, 2},
        {"a4_24", "A4 Sheet — 24 Labels (3 x 8)", sheet, 63.5, 33.9, 3, 2.5, 1.5, 6},
        {"a4_40", "A4 Sheet — 40 Labels (4 x 10)", sheet, 48, 26.5, 4, 2, 1.5, 6},
        {"a4_65", "A4 Sheet — 65 Labels (5 x 13)", sheet, 38.1, 21.2, 5, 1.8, 0.8, 5.5},
        {"a4_84", "A4 Sheet — 84 Labels (4 x 21)", sheet, 46, 13, 4, 2, 0.5, 5},
    };
    return presets;
}

// Compares ids exactly, case included, and returns a copy, or none for an unknown id.
std::optional<BarcodeLabelPreset> BarcodeLabelPreset::find(const QString& id)
{
    for (const BarcodeLabelPreset& preset : builtIn())
        if (preset.id == id)
            return preset;
    return std::nullopt;
}

} // namespace tv
