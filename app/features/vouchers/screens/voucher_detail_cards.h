#pragma once
// The read-only cards of the voucher detail screen, each built from the voucher alone: the
// cancellation banner, the details, the item lines, the ledger postings, the total with its
// words and the audit history. A card the voucher has nothing for is not built (null).
#include "features/vouchers/models/voucher_model.h"

class QWidget;

namespace tv::voucher_detail {

QWidget* cancelledBanner(const VoucherModel& voucher, QWidget* parent);
QWidget* detailsCard(const VoucherModel& voucher, QWidget* parent);
QWidget* itemsCard(const VoucherModel& voucher, QWidget* parent);
QWidget* postingsCard(const VoucherModel& voucher, QWidget* parent);
QWidget* totalCard(const VoucherModel& voucher, QWidget* parent);
QWidget* auditCard(const VoucherModel& voucher, QWidget* parent);

// "5/3 9:07": day and month without leading zeros, the minutes with two digits.
QString auditTime(const QDateTime& moment);
// A quantity as a plain decimal with at least one fractional digit (2 shows as 2.0).
QString quantityText(double quantity);

} // namespace tv::voucher_detail
