#include "capital_tx_tile.h"

namespace tv {

CapitalTxTile::CapitalTxTile(QWidget* parent) : QWidget(parent)
{
    setObjectName("capitalTxTile");
}

void CapitalTxTile::setMovement(const CapitalTransactionModel& movement, const QString& currency)
{
    Q_UNUSED(movement);
    Q_UNUSED(currency);
}

} // namespace tv

#include "moc_capital_tx_tile.cpp"
