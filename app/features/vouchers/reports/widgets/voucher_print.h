#pragma once
// Printing and sharing one voucher as an A4 PDF, from the entry form's preview and the detail
// screen. The document is built off the GUI thread; a failure is said in a red snack bar over
// the screen, and success only once the document was handed on.
#include "features/vouchers/models/voucher_model.h"
#include "features/vouchers/reports/printed_voucher.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

class QWidget;

namespace tv {

// The system print dialog on the printed voucher, named "<number>.pdf". True once handed to it.
QCoro::Task<bool> printVoucher(QWidget* screen, VoucherModel voucher, VoucherLetterhead business);
// The PDF handed to the system's sharing under "<number>.pdf". True once handed on.
QCoro::Task<bool> shareVoucher(QWidget* screen, VoucherModel voucher, VoucherLetterhead business);

} // namespace tv
