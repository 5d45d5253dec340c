#include "voucher_type_chip_row.h"

namespace tv {

VoucherTypeChipRow::VoucherTypeChipRow(Mode mode, QWidget* parent) : QWidget(parent), m_mode(mode) {}

void VoucherTypeChipRow::setSelected(std::optional<VoucherType> type)
{
    m_selected = type;
}

void VoucherTypeChipRow::slide(bool) {}

} // namespace tv
