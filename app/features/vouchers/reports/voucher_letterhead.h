#pragma once
// The business a voucher is headed with, read from the business's own row: the business store
// may not hold it yet when a voucher screen opens straight after start.
#include "features/vouchers/reports/printed_voucher.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tv {

class AppContext;

// Name (trimmed, empty when blank), phone and address of the row; none when there is no row or
// it cannot be read (logged).
QCoro::Task<std::optional<VoucherLetterhead>> readVoucherLetterhead(AppContext& context, QString businessId);

} // namespace tv
