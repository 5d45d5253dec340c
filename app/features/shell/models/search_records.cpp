#include "search_records.h"

#include "features/ledger/models/transaction_model.h"

namespace tv {

bool SearchEntry::isPositive() const
{
    const auto sub = subTypeFromText(subType);
    return sub && tv::isPositive(*sub);
}

QString SearchEntry::wholeAmountText() const
{
    // Half a rupee rounds away from zero, as every amount here does.
    const qint64 p = amount.paisas();
    const qint64 rupees = p >= 0 ? (p + 50) / 100 : -((-p + 50) / 100);
    return QString::number(rupees);
}

} // namespace tv
