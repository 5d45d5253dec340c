#include "counter_scan.h"

namespace tv {

void handleCounterScan(const QString& payload, const CounterScanHooks& hooks)
{
    Q_UNUSED(payload);
    Q_UNUSED(hooks);
}

bool submitCounterSearch(const QString& text, const CounterScanHooks& hooks)
{
    Q_UNUSED(text);
    Q_UNUSED(hooks);
    return false;
}

void showCounterScannerSheet(const CounterScanHooks& hooks)
{
    Q_UNUSED(hooks);
}

} // namespace tv
