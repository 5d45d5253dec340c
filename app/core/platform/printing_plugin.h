#pragma once
#include "platform_export.h"
#include "platform_result.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMarginsF>
#include <QtCore/QObject>
#include <QtCore/QSizeF>
#include <QtCore/QStringList>

#include <optional>

namespace tv {

// The paper a print job asks for, in points.
struct PrintPageSetup {
    QSizeF sizePt;
    QMarginsF marginsPt;
    bool operator==(const PrintPageSetup&) const = default;
};

// Printers of this computer: list them, send a PDF to one by name, or ask the user in the print dialog.
// The error of a print dialog the user closed: no failure to tell of.
inline const QString kPrintCancelled = QStringLiteral("cancelled");

class TV_PLATFORM_EXPORT PrintingPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QStringList printerNames() const = 0;
    virtual QString defaultPrinterName() const = 0;
    // Whether a listed printer can take a job now (not stopped, not in error). A service that
    // cannot tell answers yes.
    virtual bool isPrinterAvailable(const QString& printerName) const
    {
        Q_UNUSED(printerName);
        return true;
    }
    // usePrinterSettings: keep the driver's own page settings instead of the document's page size.
    virtual QCoro::Task<PlatformStatus> printPdf(QByteArray pdf, QString printerName, QString jobName,
                                                 bool usePrinterSettings) = 0;
    // The dialog starts on the page when one is given. A failure when the user cancelled it
    // (kPrintCancelled as its error), or when what was chosen could not be printed.
    virtual QCoro::Task<PlatformStatus> printWithDialog(QByteArray pdf, QString jobName,
                                                        std::optional<PrintPageSetup> page) = 0;
    // Whether rasterisePdf can turn pages into pictures here.
    virtual bool canRasterise() const { return false; }
    // Every page of the PDF as PNG bytes at the resolution, first page first; a failure for bytes
    // that are no PDF. Safe to call from any thread, so long documents are done off the window's.
    virtual PlatformResult<QList<QByteArray>> rasterisePdf(const QByteArray& pdf, double dotsPerInch) const
    {
        Q_UNUSED(pdf);
        Q_UNUSED(dotsPerInch);
        return PlatformResult<QList<QByteArray>>::failure(kNotAvailable);
    }
};

} // namespace tv
