#pragma once
// One capital movement as the capital ledger and the dashboard show it: a green arrow down for
// money in, a red arrow up for money out, the partner and the kind of movement, its day and
// narration, the amount and the partner's balance after it.
#include "features/partnerships/models/capital_transaction_model.h"

#include <QtWidgets/QWidget>

namespace tv {

class CapitalTxTile : public QWidget {
    Q_OBJECT
public:
    explicit CapitalTxTile(QWidget* parent = nullptr);
    // The movement, its amounts in the partnership's currency.
    void setMovement(const CapitalTransactionModel& movement, const QString& currency);
};

} // namespace tv
