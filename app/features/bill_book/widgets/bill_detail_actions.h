#pragma once
// What the buttons of a stored bill's detail sheet do. Every change goes through the invoice
// store, whose answer decides the message: a refused or failed change is said so, with the
// store's reason, and the bill stays as it was.
#include "features/customers/models/customer_model.h"
#include "features/pos/models/invoice_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace tv {

class BottomSheet;

// The store name the receipts print: the active business's name, or "TALVORO" without one.
QString billDetailStoreName();

// "paid" for any bill that is not paid, "unpaid" for a paid one; the sheet closes once the store
// has answered.
QCoro::Task<> toggleBillPaid(QPointer<QWidget> screen, QPointer<BottomSheet> sheet, InvoiceModel bill);
// Asks "Delete Bill?" first; only a yes moves the bill to the recycle bin.
QCoro::Task<> confirmAndDeleteBill(QPointer<QWidget> screen, QPointer<BottomSheet> sheet, InvoiceModel bill);
// The edit-and-return sheet; once it saved, the bill preview of the changed bill.
void editOrReturnBill(QPointer<QWidget> screen, InvoiceModel bill, CustomerModel customer);
// The bill preview of the stored bill.
void openBillPosSlip(InvoiceModel bill, CustomerModel customer);

} // namespace tv
