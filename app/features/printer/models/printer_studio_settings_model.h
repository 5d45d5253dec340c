#pragma once
// The receipt printer profile of one business: paper, margins, columns, type sizes, what the
// receipt shows, the printer chosen for direct printing and the studio's sample catalogue.
#include "core/documents/pdf_page_format.h"
#include "printer_sample_product.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct PrinterHardwarePreset;

// A PDF page in points: its size and the four margins the receipt is laid out inside.
struct OutputEstimate {
    int pages = 1;
    double lengthMm = 0;
};

// A plain value: change a copy and hand it to the printer studio store, its only writer.
// lineHeight and qrSizePt are never changed once read; they keep what the stored document says.
// Member defaults are those of the "thermal_80_safe" preset.
struct PrinterStudioSettingsModel {
    static constexpr int kMaxSampleProducts = 400;
    static constexpr int kBuiltInSampleCount = 39;

    QString id{};
    QString businessId{};
    QString activePresetId = QStringLiteral("thermal_80_safe");
    QString paperSizeKey = QStringLiteral("80mm");
    std::optional<QString> preferredPrinterUrl{};
    std::optional<QString> preferredPrinterName{};
    bool usePrinterDriverSettings = false;
    bool isContinuousRoll = true;
    double paperWidthMm = 80;
    double paperHeightMm = 297;
    double printableWidthMm = 72;
    double leftMarginMm = 3.5;
    double rightMarginMm = 4.5;
    double topMarginMm = 3;
    double bottomMarginMm = 4;
    double bottomFeedMm = 8;
    double fixedRollHeightMm = 0; // 20 or less: the page is as long as the receipt
    int itemColFlex = 38;
    int qtyColFlex = 13;
    int rateColFlex = 22;
    int amountColFlex = 27;
    double columnGapPt = 4;
    double rowVerticalPaddingPt = 1.8;
    bool wrapItemName = true;
    double headerFontSizePt = 12;
    double bodyFontSizePt = 8;
    double footerFontSizePt = 7.5;
    double lineHeight = 1.2;
    double contentScale = 1;
    bool showOuterBorder = false;
    bool useMonospaceFont = false;
    bool showLogo = true;
    double logoSizePt = 30;
    bool showAddress = true;
    bool showPhone = true;
    bool showCustomer = true;
    bool showCashierName = true;
    bool showCashierSlot = true;
    bool showTotalItemsCount = true;
    bool showDiscount = true;
    bool showTax = true;
    bool showOtherCharges = true;
    bool showReceivedChange = true;
    bool showPaymentMethod = true;
    bool showBarcode = true;
    bool showBarcodeDigits = true;
    double barcodeWidthPt = 115;
    double barcodeHeightPt = 26;
    double barcodeTextSizePt = 8.5;
    bool showQrCode = true;
    bool showUniqueReceiptQr = true;
    double qrSizePt = 62;
    bool showPoweredBy = true;
    bool showPoweredByLogo = true;
    double poweredByFontSizePt = 8;
    double poweredByLogoSizePt = 13;
    bool thermalHighContrast = true;
    bool logoThermalBoost = true;
    QString mobileConnectionMode = QStringLiteral("system_dialog"); // or "bluetooth_share"
    std::optional<QString> bluetoothDeviceName{};
    QString headerNote{};
    QString footerNote = QStringLiteral("Thank you for shopping with us!");
    int previewProductCount = kBuiltInSampleCount;
    QList<PrinterSampleProduct> sampleCatalog{};
    QDateTime updatedAt{};

    // The built-in catalogue and the current time.
    static PrinterStudioSettingsModel defaults(const QString& businessId);
    // Numbers out of range are clamped; a value of the wrong kind (text where a number belongs, a
    // printer name that is neither text nor null, a list or map where a text belongs) makes the
    // whole document unreadable.
    static std::optional<PrinterStudioSettingsModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;

    // Paper, margins, feed, columns, type sizes and border from the preset; nothing else.
    PrinterStudioSettingsModel applyPreset(const PrinterHardwarePreset& preset) const;
    // Both printer fields empty.
    PrinterStudioSettingsModel withoutPrinter() const;
    // The preview's item count, clamped to 1..kMaxSampleProducts; the catalogue only grows to
    // reach it, so a smaller count keeps the rows the user may have edited.
    PrinterStudioSettingsModel withPreviewProductCount(int count) const;

    PdfPageFormat toPdfPageFormat() const;
    double effectivePrintableWidthMm() const;
    OutputEstimate estimateOutputDimensions(int lines) const;

    QList<PrinterSampleProduct> activeSampleItems() const;
    static QList<PrinterSampleProduct> expandCatalogToCount(const QList<PrinterSampleProduct>& list, int count);
    static QList<PrinterSampleProduct> buildDefault39Products();

    bool operator==(const PrinterStudioSettingsModel&) const = default;
};

} // namespace tv
