#pragma once
// What a new customer's or supplier's opening balance turns into: the signed balance the store
// keeps, the items text of the opening entry, and the stock movements of the goods that changed
// hands. One rule for both kinds of party: goods given to a party that now owes the business
// leave the stock; goods taken from a party the business now owes come in.
#include "features/ledger/models/transaction_item.h"
#include "features/ledger/services/party_ledger.h"
#include "features/products/models/stock_movement_request.h"

#include <QCoro/QCoroTask>

namespace tv {

class ProviderScope;

struct OpeningInput {
    PartyKind kind = PartyKind::customer;
    // The amount as typed; ignored while there are items. Text that is no plain decimal is 0.
    QString amountText{};
    QList<TransactionItem> items{};
    // The direction the user chose: the party owes the business ("Customer Owes You",
    // "Supplier owes you"), or the business owes the party.
    bool partyOwesBusiness = true;
    QString partyName{};
};

struct OpeningPlan {
    // In the store's sign: a customer's positive balance is owed to the business, a supplier's
    // positive balance is owed by it.
    Money balance{};
    // The JSON list of the items, when there are items.
    std::optional<QString> description{};
    // One per item that names a product, in the items' order.
    QList<StockMovementRequest> stockMoves{};
};

Money openingItemsTotal(const QList<TransactionItem>& items);
// Goods behind a debt of the party went out to them; goods behind a debt of the business came in.
StockDirection openingStockDirection(bool partyOwesBusiness);
OpeningPlan planOpening(const OpeningInput& input);
// Books the movements one by one; a refused one is logged and the rest still go.
QCoro::Task<> bookOpeningStock(ProviderScope& scope, QList<StockMovementRequest> moves);

} // namespace tv
