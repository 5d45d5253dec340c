#pragma once
// The printers a receipt can go to straight away, and which one the preview picks by default.
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct PrinterStudioSettingsModel;
class PrintingPlugin;

struct ReceiptPrinter {
    QString url;  // its identity
    QString name;
    bool isDefault = false;
    bool isAvailable = true;
    bool operator==(const ReceiptPrinter&) const = default;
};

// The device preference naming the printer last chosen in the preview (device-wide).
inline const QString kPreferredThermalPrinterUrl = QStringLiteral("preferred_thermal_printer_url");

// The available printers of the print service, in its order; empty without one.
QList<ReceiptPrinter> availableReceiptPrinters(const PrintingPlugin* printing);

// The profile's preferred printer (by URL, else by name), the remembered one, the first thermal
// name, the system default, the first; none for an empty list.
std::optional<ReceiptPrinter> chooseReceiptPrinter(const QList<ReceiptPrinter>& printers, const PrinterStudioSettingsModel& profile,
                                                   const QString& rememberedUrl);

} // namespace tv
