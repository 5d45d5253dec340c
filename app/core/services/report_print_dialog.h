#pragma once
// The one-step way a report builder's document leaves the app: painted off the GUI thread, then
// the system print dialog on an A4 page, the file name as the job's name.
#include "core/documents/report_document.h"

#include <QCoro/QCoroTask>

namespace tv {

// Throws when this device cannot print or the chosen printer or file did not take the document;
// a cancelled dialog is no failure.
QCoro::Task<> printReportWithDialog(ReportDocument doc, QString jobName);
QCoro::Task<> printPdfWithDialog(QByteArray pdf, QString jobName);

} // namespace tv
