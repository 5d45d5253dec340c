#include "counter_amounts.h"

#include <cmath>

namespace tv::counter_amounts {

QString wholeRupees(Money amount)
{
    const qint64 paisas = amount.paisas();
    return QString::number((paisas >= 0 ? paisas + 50 : paisas - 50) / 100);
}

QString quantity(double quantity)
{
    if (std::isfinite(quantity) && quantity == std::trunc(quantity))
        return QString::number(qint64(quantity));
    return QString::number(quantity, 'f', 2);
}

} // namespace tv::counter_amounts
