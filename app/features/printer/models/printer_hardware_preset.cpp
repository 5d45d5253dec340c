/*
 * Builds the list of built-in printer presets on first use and finds one by its id. Lookups hand
 * out references into that same list, which lives until the program ends, so callers may keep
 * them. The order of the list matters twice: it is what the studio shows, and its first entry
 * answers an unknown id.
 */
#include "printer_hardware_preset.h"

namespace tv {

// The rows fill the struct by position, so a field added or moved inside PrinterHardwarePreset
// shifts the numbers of every row. The four column weights add up to 100 in each row, as 38 + 13 +
// 22 + 27 do in the first.
const QList<PrinterHardwarePreset>& printerHardwarePresets()
{
    // Many 80 mm printers only reach 72 mm of the roll; the first preset lays the receipt out on
    // that head width so a browser-style driver cannot clip its right edge.
    static const QList<PrinterHardwarePreset> presets{
        {"thermal_80_head72", "80mm Thermal Driver-Safe (72mm Head / Zero Cut)",
         "For 80mm printers with a 72mm head (BlackCopper, XPrinter, generic USB) and browser printing "
         "(prevents right clipping)",
         "80mm", true, 72, 297, 67, 1.5, 3.5, 2.5, 4, 8, 3.5, 38, 13, 22, 27, 11.5, 7.5, 7.5, false},
        {"thermal_80_safe", "80mm Thermal (72mm Safe)", "Recommended for Epson / XPrinter / Rongta 80mm rolls (zero edge clipping)",
         "80mm", true, 80, 297, 72, 3.5, 4.5, 3, 4, 8, 4, 38, 13, 22, 27, 12, 8, 7.5, false},
        {"thermal_80_wide", "80mm Thermal Wide (76mm)", "Maximum width 80mm printers with narrow hardware margins",
         "80mm", true, 80, 297, 76, 2, 2.5, 2.5, 3.5, 8, 3.5, 40, 13, 21, 26, 12.5, 8.5, 7.5, false},
        {"thermal_72", "72mm Compact Thermal", "72mm POS rolls / portable USB-Bluetooth units",
         "72mm", true, 72, 297, 65, 3, 4, 3, 4, 7, 3, 38, 13, 22, 27, 11.5, 7.8, 7, false},
        {"thermal_58_safe", "58mm Mini Thermal (48mm Safe)", "Standard 58mm desktop / Bluetooth pocket thermal printers",
         "58mm", true, 58, 297, 48, 4, 5.5, 2.5, 3.5, 7, 2.5, 36, 13, 23, 28, 10.5, 6.8, 6.5, false},
        {"thermal_112", "112mm (4-Inch) Wide POS", "Heavy wholesale counter & warehouse wide thermal rolls",
         "112mm", true, 112, 297, 102, 4.5, 5.5, 4, 5, 8, 5, 42, 12, 21, 25, 14, 9, 8, false},
        {"a4_multipage", "A4 Sheet (Multi-Page Full Invoice)", QString::fromUtf8("210 × 297 mm laser/inkjet — prints all items across pages"),
         "a4", false, 210, 297, 190, 10, 10, 10, 10, 0, 6, 44, 12, 20, 24, 16, 9.5, 8.5, true},
        {"a5_multipage", "A5 Sheet (Half Page Multi-Page)", QString::fromUtf8("148 × 210 mm half-A4 vouchers — prints all pages cleanly"),
         "a5", false, 148, 210, 132, 8, 8, 8, 8, 0, 5, 42, 12, 21, 25, 13.5, 8.5, 8, true},
        {"letter_multipage", "US Letter (Multi-Page)", QString::fromUtf8("215.9 × 279.4 mm office laser / inkjet printers"),
         "letter", false, 215.9, 279.4, 196, 10, 10, 10, 10, 0, 6, 44, 12, 20, 24, 16, 9.5, 8.5, true},
    };
    return presets;
}

const PrinterHardwarePreset& PrinterHardwarePreset::byId(const QString& id)
{
    const auto& presets = printerHardwarePresets();
    for (const PrinterHardwarePreset& p : presets)
        if (p.id == id)
            return p;
    // first() needs a list that is not empty. The fallback is "thermal_80_head72", which is not
    // the "thermal_80_safe" that a new profile starts from.
    return presets.first();
}

} // namespace tv
