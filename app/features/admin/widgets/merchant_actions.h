#pragma once
// What the console does with a merchant: block or unblock through the backend, and the two
// changes of the console's own list (add, remove) that create or delete no account.
#include "features/admin/models/admin_merchant.h"

namespace tv::admin {

class ConsoleFrame;

// Asks the store to flip the merchant's block; the row shows the new status only once the
// backend took it, and a refusal is said on red with its reason.
void toggleMerchantBlock(ConsoleFrame& frame, const AdminMerchant& merchant);
// Asks before taking the merchant off the console's list (the account stays).
void confirmDeleteMerchant(ConsoleFrame& frame, const AdminMerchant& merchant);
// The dialog that puts a merchant at the top of the console's list until the next refresh.
void showAddMerchantDialog(ConsoleFrame& frame);

// The merchant's initial for its circle: the name's first character in upper case.
QString merchantInitial(const QString& name);

} // namespace tv::admin
