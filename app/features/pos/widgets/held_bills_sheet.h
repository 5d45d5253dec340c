#pragma once
// The parked baskets of the business, to resume one or discard one.
#include "features/pos/models/pos_held_bill_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace tv {

// Completes with the held bill chosen with "Resume", or none when closed otherwise.
QCoro::Task<std::optional<PosHeldBillModel>> showPosHeldBillsSheet(QWidget* parent, QString currencyPrefix);

} // namespace tv
