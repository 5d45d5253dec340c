#pragma once
// What the cashier editor, the PIN dialog and the hub share about a roster entry: who may manage
// the roster, and how an entry's PIN is spoken of once its digits are gone.
#include <QtCore/QString>

namespace tv {

struct CashierAllocationModel;

// The roster is managed on the owner's own device only: a cashier's counter or another linked
// device of the shop never sees other cashiers' details nor changes them.
bool mayManageCashierRoster();
// The refusal shown where the roster cannot be managed.
QString cashierRosterRefusal();

// "PIN set 20 Dec 2026", or "No PIN issued": the roster keeps only when a PIN was issued, so the
// digits can be shown once, when they are issued, and never again.
QString cashierPinStatusText(const CashierAllocationModel& entry);

} // namespace tv
