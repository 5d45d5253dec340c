#pragma once
// Shows the tracking tab's PDF: laid out off the GUI thread under a progress dialog, then the
// preview while the hub is still on screen (nothing opens once it has gone); a failure is said.
#include "features/cashiers/reports/cashier_tracking_pdf.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace tv {

QCoro::Task<> exportCashierTrackingPdf(QWidget* context, CashierTrackingPdfInput in);

} // namespace tv
