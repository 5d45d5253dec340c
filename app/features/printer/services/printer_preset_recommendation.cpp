#include "printer_preset_recommendation.h"

#include "thermal_printer_name.h"

namespace tv {

namespace {
// The safe presets of each roll width: they keep clear of both edges on most heads of that
// width, so a first print is readable before anyone calibrates. The 80 mm one is also what a
// new profile starts from.
const QString kRoll58Preset = QStringLiteral("thermal_58_safe");
const QString kRoll80Preset = QStringLiteral("thermal_80_safe");
} // namespace

QString recommendedPresetIdFor(const QString& printerName)
{
    if (!isThermalPrinterName(printerName))
        return {};
    return printerName.contains(QLatin1String("58")) ? kRoll58Preset : kRoll80Preset;
}

std::optional<PresetRecommendation> recommendedPresetFor(const QStringList& detectedPrinters)
{
    for (const QString& name : detectedPrinters) {
        const QString presetId = recommendedPresetIdFor(name);
        if (!presetId.isEmpty())
            return PresetRecommendation{name, presetId};
    }
    return std::nullopt;
}

} // namespace tv
