#pragma once
// The one sheet that reads a barcode, from the camera or from a field a USB scanner types into.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>
#include <optional>

class QWidget;

namespace tv {

struct BarcodeScannerOptions {
    QString title = QStringLiteral("Scan Product Barcode");
    QString subtitle = QStringLiteral("Supports EAN-13, UPC, Code 128, Code 39, QR & USB Scanners");
    bool continuousMode = false;
    std::function<void(const QString&)> onContinuousScan; // codes in continuous mode
};

// The scanned code, or nothing when the sheet is closed without one.
QCoro::Task<std::optional<QString>> showUniversalBarcodeScanner(QWidget* context, BarcodeScannerOptions options = {});

} // namespace tv
