#include "payment_add_bank_dialog.h"

namespace tv {

QCoro::Task<std::optional<BankAccountModel>> askNewBankAccount(QWidget*, QString)
{
    co_return std::nullopt;
}

} // namespace tv
