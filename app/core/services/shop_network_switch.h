#pragma once
// The owner's switch that lets counters on the shop's network reach the shop server this PC runs,
// or takes it back to this PC alone: keeps the choice where the launcher watches for it, waits
// until the server answers as chosen, and moves this PC's own client there.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <chrono>

namespace tv {

class AppContext;

// Empty when the server answers as chosen; otherwise why not, with the server left as it was.
QCoro::Task<QString> switchShopNetwork(AppContext& context, bool open, std::chrono::milliseconds patience = std::chrono::seconds(90));

} // namespace tv
