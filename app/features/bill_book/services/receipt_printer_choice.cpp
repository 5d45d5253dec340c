#include "receipt_printer_choice.h"

namespace tv {

QList<ReceiptPrinter> availableReceiptPrinters(const PrintingPlugin*) { return {}; }
std::optional<ReceiptPrinter> chooseReceiptPrinter(const QList<ReceiptPrinter>&, const PrinterStudioSettingsModel&, const QString&)
{
    return std::nullopt;
}

} // namespace tv
