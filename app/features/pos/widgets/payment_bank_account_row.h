#pragma once
// One account of the bank tab's list, and which accounts a search lists.
#include "features/banks/models/bank_account_model.h"

#include <QtCore/QString>

class QPushButton;
class QWidget;

namespace tv::payment_bank {

// Listed when the bank name, the title or the number holds the search, in any case; the search is
// taken as typed (blanks count), and an empty one lists every account.
bool listsAccount(const BankAccountModel& account, const QString& search);

// The whole row is the button: the bank mark, the name, "title • number", the deposit badge and the
// opening balance; the chosen one is tinted green with a check.
QPushButton* accountRow(const BankAccountModel& account, bool chosen, QWidget* parent);

} // namespace tv::payment_bank
