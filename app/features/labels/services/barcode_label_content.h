#pragma once
// What one label carries, worked out once from the queue entry and the settings, so the preview
// and the printed label can only differ in how they draw it: the texts switched on, the code and
// the encoder that can hold it, and what to tell the user when the asked-for symbology could not.
#include "features/labels/models/barcode_print_queue_item.h"
#include "features/labels/models/barcode_settings_model.h"
#include "features/products/services/barcode_label_helper.h"

#include <QtCore/QString>

#include <optional>

namespace tv {

struct BarcodeLabelContent {
    // From this label width on, a QR code of the same code stands beside a linear barcode.
    static constexpr double kCompanionQrFromMm = 56;

    std::optional<QString> businessName{};
    std::optional<QString> itemName{};
    // The symbology asked for: the product's own, or the settings' default for a product that
    // names none (or names Code 128).
    QString symbology{};
    SafeBarcode barcode{};
    // Drawn as a QR code: asked for QR, and QR took the code.
    bool qrDrawn = false;
    // Whether an encoder can draw the code at all; when not, the label shows the code as text.
    bool drawable = true;
    bool companionQr = false;
    QString companionQrText{};
    bool showDigits = false;
    // Price line: an empty price keeps the place so the others stay put.
    QString priceText{};
    std::optional<QString> wholesaleText{};
    std::optional<QString> skuText{};
    // The detail line as printed ("R:" before the rack); none when empty. The preview spells the
    // rack "Rack:" and keeps an empty line whenever a detail element is on.
    std::optional<QString> detailLine{};
    QString previewDetailLine{};
    bool previewShowsDetails = false;
    std::optional<QString> footerLine{};

    static BarcodeLabelContent of(const QString& businessName, const QString& currencyPrefix, const BarcodePrintQueueItem& item,
                                  const BarcodeSettingsModel& settings);

    // Why the label does not carry the code in the symbology asked for: an English template for
    // the screen to translate, then fill with requestedName() as %1; empty when it does.
    QString problem() const;
    // The asked-for symbology as the user knows it ("EAN-13"); an unknown name as stored.
    QString requestedName() const;
};

// "EAN-13", "Code 128" …: how a symbology is named to the user.
QString symbologyDisplayName(CodeFormat format);
// The symbology an entry asks for: the product's own name, or the default when it names none or
// names Code 128.
QString requestedSymbology(const ProductModel& product, const BarcodeSettingsModel& settings);
// A price as a label prints it: no decimals when whole, exactly two otherwise.
QString labelPriceText(Money price);

} // namespace tv
