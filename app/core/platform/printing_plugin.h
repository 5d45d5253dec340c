#pragma once
#include "platform_export.h"
#include "platform_result.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QStringList>

namespace tv {

// Printers of this computer: list them, send a PDF to one by name, or ask the user in the print dialog.
class TV_PLATFORM_EXPORT PrintingPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QStringList printerNames() const = 0;
    virtual QString defaultPrinterName() const = 0;
    // usePrinterSettings: keep the driver's own page settings instead of the document's page size.
    virtual QCoro::Task<PlatformStatus> printPdf(QByteArray pdf, QString printerName, bool usePrinterSettings) = 0;
    // false when the user cancelled the dialog.
    virtual QCoro::Task<PlatformStatus> printWithDialog(QByteArray pdf, QString jobName) = 0;
};

} // namespace tv
