#pragma once
// One stored bill of the bill book with its customer, cashier, lines and totals, and every action
// on it: mark paid or unpaid, edit or return, the bill preview, print, download or share the
// receipt, move it to the recycle bin. Changes go through the invoice store; failures are shown.
#include "features/pos/models/invoice_model.h"

#include <QtCore/QString>

class QWidget;

namespace tv {

class BottomSheet;

// Opens the sheet over the context's window and returns it at once; it deletes itself when closed.
BottomSheet* showInvoiceDetails(QWidget* context, QString currencySymbol, InvoiceModel bill);

} // namespace tv
