#include "voucher_header_card.h"

namespace tv {

VoucherHeaderWidget::VoucherHeaderWidget(bool dateTappable, QWidget* parent) : QWidget(parent), m_dateTappable(dateTappable) {}

void VoucherHeaderWidget::setValues(const VoucherHeaderValues&) {}

} // namespace tv
