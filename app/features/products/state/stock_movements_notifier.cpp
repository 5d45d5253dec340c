/*
 * Publishes a counter that goes up by one at each reload, so the new state differs from the last
 * and the listeners on changed know to read their movements again.
 */
#include "stock_movements_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"

namespace tv {

StockMovementsNotifier::StockMovementsNotifier(QObject* parent) : StateNotifier<quint64>(0, parent)
{
}

QCoro::Task<> StockMovementsNotifier::reload()
{
    setState(state() + 1);
    co_return;
}

StockMovementsNotifier& stockMovementsProvider(ProviderScope& scope)
{
    return scope.get<StockMovementsNotifier>([] { return new StockMovementsNotifier; });
}

StockMovementsNotifier& stockMovementsProvider()
{
    return stockMovementsProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_stock_movements_notifier.cpp"
