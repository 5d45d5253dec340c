#include "search_records.h"

namespace tv {

QString SearchEntry::wholeAmountText() const
{
    // Half a rupee rounds away from zero, as every amount here does.
    const qint64 p = amount.paisas();
    const qint64 rupees = p >= 0 ? (p + 50) / 100 : -((-p + 50) / 100);
    return QString::number(rupees);
}

} // namespace tv
