#include "voucher_item_table.h"

namespace tv {

VoucherItemTable::VoucherItemTable(QWidget* parent) : QWidget(parent) {}

void VoucherItemTable::setType(VoucherType type)
{
    m_type = type;
}

void VoucherItemTable::setLines(const QList<VoucherItemModel>& lines)
{
    m_lines = lines;
}

void VoucherItemTable::setProducts(const QList<VoucherProductChoice>&) {}

} // namespace tv
