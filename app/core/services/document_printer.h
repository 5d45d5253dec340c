#pragma once
// Sends a finished PDF to a printer: straight to the named one when this computer has it,
// otherwise through the print dialog, which then starts on the document's page format.
#include "core/documents/pdf_page_format.h"
#include "core/platform/printing_plugin.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tv {

struct DocumentPrintOutcome {
    enum class Route { namedPrinter, dialog, none };
    bool printed = false;
    Route route = Route::none;
    QString error{}; // why nothing was printed (the dialog's cancel included)
};

// The page the print service is asked for; an unusable (roll) height must be sanitised first.
PrintPageSetup printPageSetupOf(const PdfPageFormat& format);

// printerName empty or unknown: the dialog. usePrinterSettings keeps the driver's own page
// settings for the named printer. Never throws.
QCoro::Task<DocumentPrintOutcome> printDocument(QByteArray pdf, QString printerName, QString jobName,
                                                PdfPageFormat format, bool usePrinterSettings = false);

} // namespace tv
