#pragma once
// Cancelling a stored voucher by reversal from its detail screen: the question with its
// mandatory reason, the device's Delete right, then the repository; the register, the trial
// balance and the voucher itself are read again after it.
#include "features/vouchers/models/voucher_model.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace tv {

// True once the repository has cancelled it. Backing out, a refusal of the device's rights (its
// "Permission denied" text) or of the repository (its reason) store nothing; the last two are said
// in a red snack bar over the screen while it is shown.
QCoro::Task<bool> askAndCancelVoucher(QWidget* screen, VoucherModel voucher);

} // namespace tv
