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
// "Cashier: Sana (Morning)", or without the brackets when no slot is known.
QString counterCashierLine(const CounterCashier& cashier);

} // namespace tv
