#pragma once
// The printers of this computer as the print service reports them, and a listing that never
// keeps a screen waiting on a print service that hangs.
#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

#include <chrono>
#include <optional>

namespace tv {

class PrintingPlugin;

struct ReceiptPrinter {
    QString url;  // its identity
    QString name;
    bool isDefault = false;
    bool isAvailable = true;
    bool operator==(const ReceiptPrinter&) const = default;
};

// How long a screen waits for the printer list; a list that comes later counts as empty.
inline constexpr std::chrono::milliseconds kPrinterListLimit{3000};

// The available printers of the print service, in its order; empty without one.
QList<ReceiptPrinter> availableReceiptPrinters(const PrintingPlugin* printing);

// The same, asked off the window's thread: empty when the answer takes longer than the limit,
// nothing when the listing failed (or there is no print service).
QCoro::Task<std::optional<QList<ReceiptPrinter>>> discoverPrinters(std::chrono::milliseconds limit = kPrinterListLimit);

// Waits at most the limit for the listings still asking the print service; false if one still
// runs. Whoever replaces or removes the service waits first, since a listing holds on to it.
bool waitForPrinterListings(std::chrono::milliseconds limit);

// The names alone, in the same order.
QStringList printerNames(const QList<ReceiptPrinter>& printers);

} // namespace tv
