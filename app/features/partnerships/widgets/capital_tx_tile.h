#pragma once
// One capital movement as the capital ledger and the dashboard show it: a green arrow down for
// money in, a red arrow up for money out, the partner and the kind of movement, its day and
// narration, the amount and the partner's balance after it.
#include "features/partnerships/models/capital_transaction_model.h"

#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class ElidedLabel;

class CapitalTxTile : public QFrame {
    Q_OBJECT
public:
    explicit CapitalTxTile(QWidget* parent = nullptr);
    // The movement, its amounts in the partnership's currency.
    void setMovement(const CapitalTransactionModel& movement, const QString& currency);

    // What the tile says, for lists that name or test it.
    QString titleText() const;
    QString subtitleText() const;
    QString amountText() const;
    QString balanceText() const;

private:
    void restyle();

    QLabel* m_arrow;
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle;
    QLabel* m_amount;
    QLabel* m_balance;
    bool m_credit = true;
    bool m_hasMovement = false;
    CapitalTransactionModel m_movement;
};

} // namespace tv
