#pragma once
// Which cashier, counter and slot the sales of this device belong to: the roster's answer.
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

// The roster entry of this counter's cashier now (the roster store's activeAllocation): on a
// cashier device its own entry, or one made for its named session; on the owner's the chosen one.
std::optional<CashierAllocationModel> activeAllocation(AppContext& context);

} // namespace tv
