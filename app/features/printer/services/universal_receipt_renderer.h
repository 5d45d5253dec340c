#pragma once
// The sale receipt laid out for the shop's printer profile (58 to 112 mm rolls, A4/A5/Letter
// sheets) and painted to PDF bytes.
#include "core/documents/report_document.h"
#include "features/printer/services/receipt_document_data.h"

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include <optional>

namespace tv {

struct PrinterStudioSettingsModel;

// The POS id in the verification link of a reported bill that names none.
inline const QString kDefaultTaxPosId = QStringLiteral("101001");

// Lays one receipt out into pages of positioned items: header, table bar, line rows, then the
// summary list, each block wrapped to the content width and centred. Keeps no state.
class UniversalReceiptRenderer {
public:
    static ReportDocument layout(const ReceiptDocumentData& data, const PrinterStudioSettingsModel& settings);

    // Short number form of quantities and line prices: 3, 2.50. Money in totals always has 2 decimals.
    static QString shortNumber(double value);
    static QString shortNumber(Money value);
    static QString money(Money value);
    // A business's logo as the receipt prints it, decoded (and boosted for a thermal head) once
    // per business and logo and then shared by every receipt that shows it; nothing for bytes
    // that are no image. An empty id is the app's own logo.
    static std::optional<QImage> preparedLogo(const QString& businessId, const QByteArray& bytes, bool thermalBoost);
    // The QR text of a reported bill: the stored text, or the verification link when none is stored.
    static QString taxQrText(const ReceiptDocumentData& data);
};

// The receipt as a PDF file; nothing is saved or printed.
QByteArray generateUniversalReceiptPdf(const ReceiptDocumentData& data, const PrinterStudioSettingsModel& settings);

// A logo made printable on a thermal head: transparency to white, greyscale, more contrast,
// PNG bytes. Bytes it cannot read or write come back unchanged.
QByteArray boostThermalLogoContrast(const QByteArray& bytes);
// The same on a decoded logo, as a greyscale image; what receipts print, without a PNG between.
QImage thermalBoostedLogo(const QImage& decoded);

} // namespace tv
