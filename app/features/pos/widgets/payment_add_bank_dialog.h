#pragma once
// "Add New Bank / Wallet": a bank or mobile-wallet account created on the spot from the payment
// screen, stored through the bank store and answered so the screen can choose it at once.
#include "features/banks/models/bank_account_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace tv {

// The stored account, or none when cancelled or refused (the dialog says why before it answers).
QCoro::Task<std::optional<BankAccountModel>> askNewBankAccount(QWidget* parent, QString initialName);

} // namespace tv
