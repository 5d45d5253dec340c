#pragma once
// Opens the scanned-slip sheet for what a scan found, the same from the counter and from the
// desktop frame: a found bill comes with its open (bill preview) and return-or-edit actions.
#include "features/pos/models/invoice_model.h"
#include "features/printer/services/receipt_qr_helper.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace tv {

// beforeOpen runs just before the bill preview opens (the counter empties its search there).
// Nothing opens once the screen is gone.
QCoro::Task<> openScannedSlip(QPointer<QWidget> screen, std::optional<InvoiceModel> bill, std::optional<ReceiptQrParseResult> token,
                              QString code, std::function<void()> beforeOpen = {});

// The party a return of the bill is booked for: its own name, else its customer's, else the
// walk-in customer.
QString returnPartyName(const InvoiceModel& bill);
// The bill's own party name, else its customer's; none for a walk-in bill.
std::optional<QString> billPartyName(const InvoiceModel& bill);

// Makes the desktop frame's global scan open this sheet for a slip or bill number.
void installFrameSlipSheet();

} // namespace tv
