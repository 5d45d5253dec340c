#pragma once
// Who the counter says is selling on a cashier device: the roster entry's name and slot, else the
// device's own name and the slot it was paired with.
#include <QtCore/QString>

namespace tv {

struct CounterCashier {
    QString name;
    QString slot; // empty when none is known
};

CounterCashier counterCashier();
// "Cashier: Sana • Morning (8:00 AM - 4:00 PM)": the slot as it is written, which may carry its
// own brackets; "Cashier: Sana" when no slot is known.
QString counterCashierLine(const CounterCashier& cashier);

} // namespace tv
