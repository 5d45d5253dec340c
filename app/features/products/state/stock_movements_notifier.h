#pragma once
// The stock movement history of the active business, newest first: every local movement, or,
// when there is none here yet and the backend can be reached, its newest 50 with product names.
#include "features/products/models/stock_movement.h"

#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>

namespace tv {

class AppContext;
class ProviderScope;

class StockMovementsNotifier : public StateNotifier<QList<StockMovement>> {
    Q_OBJECT
public:
    static constexpr int kRemoteLimit = 50;

    // Starts a load without waiting.
    explicit StockMovementsNotifier(AppContext& context, QObject* parent = nullptr);
    // Screens call it after booking a movement; never fails to its caller.
    QCoro::Task<> reload();

private:
    AppContext& m_context;
};

StockMovementsNotifier& stockMovementsProvider(ProviderScope& scope);
StockMovementsNotifier& stockMovementsProvider();

} // namespace tv
