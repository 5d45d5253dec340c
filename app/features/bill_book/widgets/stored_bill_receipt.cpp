#include "stored_bill_receipt.h"

namespace tv {

QCoro::Task<> printStoredBillReceipt(QPointer<QWidget>, InvoiceModel, CustomerModel, QString) { co_return; }
QCoro::Task<> downloadStoredBillReceipt(QPointer<QWidget>, InvoiceModel, CustomerModel, QString) { co_return; }
QCoro::Task<> shareStoredBillReceipt(QPointer<QWidget>, InvoiceModel, CustomerModel, QString) { co_return; }

} // namespace tv
