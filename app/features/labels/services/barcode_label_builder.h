#pragma once
// The printed labels: every label of the print queue drawn into one PDF laid out for a thermal
// roll, a continuous roll or A4 sticker sheets, and that PDF sent to the print dialog or the
// share sheet.
#include "features/labels/models/barcode_print_queue_item.h"
#include "features/labels/models/barcode_settings_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

class QPainter;
class QRectF;

namespace tv {

struct BarcodeLabelContent;

// What became of a print or share, for the studio to say truthfully.
struct BarcodeLabelHandoff {
    enum class Kind { done, cancelled, failed };
    Kind kind = Kind::failed;
    QString error{}; // why nothing went out (English, as the studio shows it)
    QString path{};  // the file handed to the share sheet

    bool done() const { return kind == Kind::done; }
};

// Draws barcode labels into PDF documents and hands them out.
class BarcodeLabelBuilder {
public:
    // "Barcode Labels - " and the business name: the document's title and the print job's name.
    static QString documentTitle(const QString& businessName);
    // "labels_" with the moment's epoch milliseconds, ".pdf".
    static QString shareFileName(const QDateTime& moment);

    // The PDF of every label of the queue, each entry repeated its printed copies in queue order,
    // on the pages BarcodeLabelPages plans. No labels (or a writer that failed): empty bytes,
    // as a document without pages is no file worth handing out. Safe on any thread.
    static QByteArray buildPdfDocument(const QString& businessName, const QString& currencyPrefix,
                                       const QList<BarcodePrintQueueItem>& queue, const BarcodeSettingsModel& settings);
    // The same on the report worker, so a thousand labels leave the window responsive.
    static QCoro::Task<QByteArray> buildPdfDocumentInBackground(QString businessName, QString currencyPrefix,
                                                                QList<BarcodePrintQueueItem> queue, BarcodeSettingsModel settings);

    // One label filling rect, on a painter whose unit is the point (a 72 dpi device, as the PDF
    // writer is set to): the texts switched on, the barcode (its text when no encoder can draw
    // it) and, on wide labels, a QR code of the same code; a light frame with drawBorder.
    static void buildPdfSingleLabel(QPainter& painter, const QRectF& rect, const BarcodeLabelContent& content,
                                    const BarcodeSettingsModel& settings, bool drawBorder = false);

    // Builds the PDF off the GUI thread, then shares it as shareFileName(now) or opens the print
    // dialog with the job documentTitle(businessName) on the first page's paper. An empty queue
    // is refused; a cancelled dialog is cancelled; any failure is failed with its reason.
    static QCoro::Task<BarcodeLabelHandoff> printOrShareLabels(QString businessName, QString currencyPrefix,
                                                               QList<BarcodePrintQueueItem> queue,
                                                               BarcodeSettingsModel settings, bool share);
};

} // namespace tv
