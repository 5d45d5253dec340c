#pragma once
// The stock movement history of the active business, newest first: every local movement, or,
// when there is none here yet and the backend can be reached, its newest 50 with product names.
// It keeps where each product's movements stand in the list, so a product's history is read
// without going over every movement.
#include "features/products/models/stock_movement.h"

#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QList>

#include <optional>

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

    // The positions in the list of the product's movements, in the list's order (newest first).
    const QList<int>& positionsOf(const QString& productId) const;

private:
    AppContext& m_context;
    // Reloads begun so far, and the newest of them that published; a read that a newer one
    // overtook publishes nothing.
    quint64 m_reloadsAsked = 0;
    quint64 m_reloadPublished = 0;
    // Per product id its positions in the list; made when first asked after a change.
    mutable QHash<QString, QList<int>> m_byProduct;
    mutable bool m_byProductFits = false;
    // Positions built off the GUI thread for the list being published.
    std::optional<QHash<QString, QList<int>>> m_builtPositions;
};

StockMovementsNotifier& stockMovementsProvider(ProviderScope& scope);
StockMovementsNotifier& stockMovementsProvider();

} // namespace tv
