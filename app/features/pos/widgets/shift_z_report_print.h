#pragma once
// The shift's Z report from a screen: to the system print dialog on the receipt roll's page.
#include "features/pos/models/pos_shift_model.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace tv {

inline const QString kShiftReportPrintFailed = QStringLiteral("The shift report could not be printed: ");
// The reason said when the bills the report lists could not be read.
inline const QString kShiftBillsUnreadForPrint = QStringLiteral("The shift's bills could not be read");

// Gathers the active business, its logo and the shift's bills, makes the report off the GUI
// thread and hands it to the print dialog. A failure is said over the context (and logged); true
// only when it was printed.
QCoro::Task<bool> printShiftZReport(QWidget* context, PosShiftModel shift);

} // namespace tv
