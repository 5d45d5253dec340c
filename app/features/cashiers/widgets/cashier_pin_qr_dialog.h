#pragma once
// The PIN and pairing QR of a cashier, shown once right after the PIN is issued or renewed.
#include "core/models/cashier_allocation_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace tv {

// pin: the PIN just issued (shown once); none when the server issued none — the dialog then says
// so and offers to renew once online. Completes when it closes; the owner's own device only.
QCoro::Task<> showCashierPinQrDialog(QWidget* parent, CashierAllocationModel entry, std::optional<QString> pin,
                                     bool isRegenerated = false);

} // namespace tv
