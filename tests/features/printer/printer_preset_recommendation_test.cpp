#include "features/printer/models/printer_hardware_preset.h"
#include "features/printer/services/printer_preset_recommendation.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(PrinterPresetRecommendationTest, OnePrinterByItsName)
{
    struct Case {
        const char* name;
        const char* presetId; // "": none
    };
    const Case cases[] = {
        {"XP-58IIH", "thermal_58_safe"},
        {"POS-58 Bluetooth", "thermal_58_safe"},
        {"Printer at 192.168.1.58", "thermal_58_safe"},
        {"HP LaserJet Pro M58dw", "thermal_58_safe"}, // the name test calls it thermal, so its width rules
        {"EPSON TM-T20III Receipt", "thermal_80_safe"},
        {"XP-80C", "thermal_80_safe"},
        {"Zebra ZD220 Label", "thermal_80_safe"},
        {"Printer at 192.168.1.80", "thermal_80_safe"},
        {"XP-58 on 192.168.1.80", "thermal_58_safe"}, // 58 wins over 80
        {"Microsoft Print to PDF", ""},
        {"Canon iR2520 Office", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const QString id = recommendedPresetIdFor(QString::fromUtf8(c.name));
        EXPECT_EQ(id, QLatin1String(c.presetId)) << c.name;
        // byId falls back to the first preset, so a misspelt id would still "work" in the studio.
        if (!id.isEmpty()) {
            const PrinterHardwarePreset& preset = PrinterHardwarePreset::byId(id);
            EXPECT_EQ(preset.id, id) << c.name;
            EXPECT_TRUE(preset.isContinuousRoll) << c.name;
            EXPECT_DOUBLE_EQ(preset.paperWidthMm, id.contains(QLatin1String("58")) ? 58.0 : 80.0) << c.name;
        }
    }
}

TEST(PrinterPresetRecommendationTest, TheFirstReceiptPrinterOfAScanDecides)
{
    struct Case {
        const char* what;
        QStringList detected;
        std::optional<PresetRecommendation> expected;
    };
    const Case cases[] = {
        {"nothing found", {}, std::nullopt},
        {"office printers only", {"Microsoft Print to PDF", "Canon iR2520 Office"}, std::nullopt},
        {"a receipt printer after an office one",
         {"Canon iR2520 Office", "EPSON TM-T82 Receipt", "XP-58IIH"},
         PresetRecommendation{"EPSON TM-T82 Receipt", "thermal_80_safe"}},
        {"a pocket printer first", {"XP-58IIH", "EPSON TM-T82 Receipt"}, PresetRecommendation{"XP-58IIH", "thermal_58_safe"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recommendedPresetFor(c.detected), c.expected) << c.what;
}

} // namespace
} // namespace tv
