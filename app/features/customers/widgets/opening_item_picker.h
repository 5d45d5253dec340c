#pragma once
// The item picker the add forms of customers and suppliers open for their opening items: a
// product of the catalogue at its price, or a line typed by hand (the entry form's item page).
#include "features/ledger/models/transaction_item.h"

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

namespace tv {

QCoro::Task<std::optional<TransactionItem>> pickOpeningItem(QWidget* host);

} // namespace tv
