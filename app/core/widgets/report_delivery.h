#pragma once
// The one way business reports leave the app: the print-or-download sheet, a progress dialog
// while the document is built and painted off the GUI thread, then the in-app preview, or the
// system print dialog when no screen is at hand.
#include "core/documents/report_document.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

class QLabel;
class QWidget;

namespace tv {

class AppDialog;

// Builds the report's document; called only once the user has chosen what to do with it. Long
// reports lay themselves out with runInBackground.
using ReportBuildOperation = std::function<QCoro::Task<ReportDocument>()>;

inline const QString kReportFailurePrefix = QStringLiteral("Failed to generate report: ");
inline const QString kReportErrorNotice = QStringLiteral("PDF generation/print error: ");

// The dialog shown while a report is made: a spinner and the text, over the context's window, not
// dismissible; the caller closes it. Its label is named after the dialog with "Text" appended.
AppDialog* openReportProgress(QWidget* context, const QString& text, const char* objectName = "reportProgressDialog",
                              QLabel** label = nullptr);
// What a failed build or delivery says about itself.
QString reportErrorText(std::exception_ptr error);

// Completes when the sheet closes; the build and the delivery chosen then run on their own.
QCoro::Task<> showReportActionOptionsSheet(QWidget* context, ReportBuildOperation build, QString fileName, QString title);

// Builds under a progress dialog, then prints or downloads; a failure becomes one notice line and
// a red snack bar. Completes after the delivery or the message.
QCoro::Task<> generateAndHandlePdf(QWidget* context, ReportBuildOperation build, QString fileName, bool print, QString title);

// Builds under a progress dialog over the context's window, then sends the document straight to
// the system print dialog under the file name, never the preview; a failure becomes one notice
// line and, while the context is shown, a red snack bar. Completes after the dialog or the message.
QCoro::Task<> generateAndPrintPdf(QWidget* context, ReportBuildOperation build, QString fileName, QString title);

// With a context still on screen: the in-app preview. Without: the system print dialog, the file
// name as the job's name. Failures pass to the caller.
QCoro::Task<> printPdf(ReportDocument doc, QString fileName, QWidget* context = nullptr, QString title = {});
QCoro::Task<> downloadPdf(ReportDocument doc, QString fileName, QWidget* context = nullptr, QString title = {});
// Straight to the system print dialog, never the preview.
QCoro::Task<> printOrDownloadPdf(ReportDocument doc, QString fileName);

} // namespace tv
