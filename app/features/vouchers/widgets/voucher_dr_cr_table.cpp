#include "voucher_dr_cr_table.h"

namespace tv {

VoucherDrCrTable::VoucherDrCrTable(QWidget* parent) : QWidget(parent) {}

void VoucherDrCrTable::setLines(const QList<VoucherEntryModel>& lines)
{
    m_lines = lines;
}

const QStringList& VoucherDrCrTable::accountSuggestions()
{
    static const QStringList titles;
    return titles;
}

} // namespace tv
