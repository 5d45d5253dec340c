#pragma once
// Parking the basket as a held bill: asks for an optional note, stores the held bill and only
// then empties the basket, so a basket is never lost to a failed park.
#include <QCoro/QCoroTask>

class QWidget;

namespace tv {

QCoro::Task<> parkCurrentCart(QWidget* parent);

} // namespace tv
