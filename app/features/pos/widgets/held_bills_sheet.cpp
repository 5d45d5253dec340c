#include "held_bills_sheet.h"

namespace tv {

QCoro::Task<std::optional<PosHeldBillModel>> showPosHeldBillsSheet(QWidget* parent, QString currencyPrefix)
{
    Q_UNUSED(parent);
    Q_UNUSED(currencyPrefix);
    co_return std::nullopt;
}

} // namespace tv
