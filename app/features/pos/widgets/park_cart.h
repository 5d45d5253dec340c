#pragma once
// Parking the basket as a held bill: asks for an optional note, stores the held bill and only
// then empties the basket, so a basket is never lost to a failed park.
#include <QCoro/QCoroTask>

class QWidget;

namespace tv {

struct CartState;

QCoro::Task<> parkCurrentCart(QWidget* parent);
// Takes the parked basket's lines out of the basket: all of it when nothing changed meanwhile,
// else only what was parked, so a line scanned while the held bill was stored stays.
void takeParkedLines(const CartState& parked);

} // namespace tv
