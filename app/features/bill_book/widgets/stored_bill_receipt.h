#pragma once
// A stored bill's receipt, rendered afresh with today's printer profile: printed (or previewed),
// or handed on as "Bill_<number>.pdf".
#include "features/customers/models/customer_model.h"
#include "features/pos/models/invoice_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QString>

class QWidget;

namespace tv {

QCoro::Task<> printStoredBillReceipt(QPointer<QWidget> context, InvoiceModel bill, CustomerModel customer, QString storeName);
QCoro::Task<> downloadStoredBillReceipt(QPointer<QWidget> context, InvoiceModel bill, CustomerModel customer, QString storeName);
QCoro::Task<> shareStoredBillReceipt(QPointer<QWidget> context, InvoiceModel bill, CustomerModel customer, QString storeName);

} // namespace tv
