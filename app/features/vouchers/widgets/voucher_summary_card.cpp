#include "voucher_summary_card.h"

namespace tv {

VoucherSummaryCard::VoucherSummaryCard(QWidget* parent) : QWidget(parent) {}

void VoucherSummaryCard::setValues(const VoucherSummaryValues&) {}

} // namespace tv
