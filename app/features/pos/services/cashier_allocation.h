#pragma once
// Which cashier, counter and slot the sales of this device belong to. There is no roster on the
// counter yet, so the only entry is the one made for the session of a named cashier device.
#include "core/models/cashier_allocation_model.h"

#include <QtCore/QString>

#include <optional>

namespace tv {

class AppContext;

// The counter of the entry made for a cashier's session.
inline const QString kSessionCounterName = QStringLiteral("Main Counter");

// None, blank, or one of the labels a device gets before anyone names it ("Owner", "POS
// Cashier", "Follower Device", in any letter case): no person's name.
bool isGenericCashierLabel(const std::optional<QString>& label);

// On a cashier device with a name of its own: that cashier at the main counter, in the slot the
// device was paired with, if any. Otherwise none.
std::optional<CashierAllocationModel> activeAllocation(AppContext& context);

} // namespace tv
