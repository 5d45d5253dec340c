#pragma once
// The green card of the account a bank sale is paid into: the bank, the method, the account and
// what its balance becomes with this bill.
#include "features/banks/models/bank_account_model.h"

#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class ElidedLabel;

class PaymentBankCard : public QFrame {
    Q_OBJECT
public:
    explicit PaymentBankCard(QWidget* parent = nullptr);

    void showAccount(const BankAccountModel& account, const QString& method, Money billTotal);

    ElidedLabel* receivingLabel() const { return m_receiving; }
    QLabel* methodBadge() const { return m_method; }
    ElidedLabel* accountLabel() const { return m_account; }
    QLabel* balanceLabel() const { return m_balance; }

private:
    ElidedLabel* m_receiving;
    QLabel* m_method;
    ElidedLabel* m_account;
    QLabel* m_balance;
};

} // namespace tv
