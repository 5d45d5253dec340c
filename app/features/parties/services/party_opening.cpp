/*
 * Works out a new party's opening balance in the store's sign, together with the stock movements
 * its items cause, and books those movements. planOpening only computes; bookOpeningStock later
 * carries out the moves it returned.
 */
#include "party_opening.h"

#include "core/utils/notice_log.h"
#include "features/products/state/product_notifier.h"

#include <QtCore/QPointer>

namespace tv {

Money openingItemsTotal(const QList<TransactionItem>& items)
{
    Money total;
    for (const TransactionItem& item : items)
        total += item.total();
    return total;
}

StockDirection openingStockDirection(bool partyOwesBusiness)
{
    return partyOwesBusiness ? StockDirection::stockOut : StockDirection::stockIn;
}

OpeningPlan planOpening(const OpeningInput& in)
{
    OpeningPlan plan;
    // Listed items take precedence over the typed amount. Unreadable text counts as zero and a
    // typed minus is dropped, since partyOwesBusiness alone sets the direction.
    const Money size = in.items.isEmpty() ? Money::fromText(in.amountText.trimmed()).value_or(Money()).abs() : openingItemsTotal(in.items);
    const Money owed = in.partyOwesBusiness ? size : -size;
    // owedToBusiness is its own inverse: it turns the business's view into the store's sign.
    plan.balance = owedToBusiness(in.kind, owed);
    if (in.items.isEmpty())
        return plan;
    plan.description = TransactionItem::itemsText(in.items);
    const QString note = QStringLiteral("Opening Balance — ") + in.partyName.trimmed();
    for (const TransactionItem& item : in.items) {
        // An item without a product still counts in the balance and description but moves no
        // stock.
        if (!item.productId || item.productId->isEmpty())
            continue;
        StockMovementRequest move;
        move.direction = openingStockDirection(in.partyOwesBusiness);
        move.productId = *item.productId;
        move.quantity = item.quantity;
        move.notes = note;
        move.referenceType = in.kind == PartyKind::customer ? StockReference::customer : StockReference::supplier;
        plan.stockMoves.append(move);
    }
    return plan;
}

QCoro::Task<> bookOpeningStock(ProviderScope& scope, QList<StockMovementRequest> moves)
{
    ProductNotifier& products = productsProvider(scope);
    QPointer<ProductNotifier> guard(&products);
    for (const StockMovementRequest& move : moves) {
        // Checked before each move because the notifier may be destroyed during a wait. A move
        // that fails is only noted, and the rest still go ahead.
        if (!guard)
            co_return;
        if (!co_await products.addStockMovement(move))
            notice(QStringLiteral("Opening stock not booked: "), move.productId);
    }
}

} // namespace tv
