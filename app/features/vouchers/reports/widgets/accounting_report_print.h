#pragma once
// Hands one accounting report to the system print dialog, from which it is printed or saved. The
// document is laid out and painted off the GUI thread under a progress dialog; a failure is said
// in a red snack bar over the screen with its reason.
#include "features/vouchers/reports/accounting_reports.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace tv {

inline const QString kAccountingReportFailure = QStringLiteral("Error generating PDF report: ");

// True once the document reached the print dialog.
QCoro::Task<bool> printAccountingReport(QWidget* screen, AccountingReportRequest request);

} // namespace tv
