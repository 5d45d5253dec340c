#pragma once
// Shows the compare tab's PDF: laid out off the GUI thread under a progress dialog, then the
// preview while the hub is still on screen (nothing opens once it has gone); a failure is said.
#include "features/cashiers/reports/cashier_compare_pdf.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace tv {

QCoro::Task<> exportCashierComparePdf(QWidget* context, CashierComparePdfInput in);

} // namespace tv
