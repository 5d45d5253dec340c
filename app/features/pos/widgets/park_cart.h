#pragma once
// Parking the basket as a held bill: asks for an optional note, stores the held bill and only
// then empties the basket, so a basket is never lost to a failed park.
#include "features/pos/state/cart_state.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

class QWidget;

namespace tv {

// Said when a re-parked basket's earlier held bill stays as well.
extern const QString kResumedHoldKept;

QCoro::Task<> parkCurrentCart(QWidget* parent);
// Takes the parked basket's lines out of the basket: all of it when nothing changed meanwhile,
// else only what was parked, so a line scanned while the held bill was stored stays.
void takeParkedLines(const CartState& parked);
// After a basket is parked as a new held bill: the held bill it was resumed from (if any) goes,
// so one basket is never held twice (and sold twice); then its lines leave the basket. False when
// the older held bill could not be deleted (both stay listed).
QCoro::Task<bool> settleParkedBasket(CartState parked);

} // namespace tv
