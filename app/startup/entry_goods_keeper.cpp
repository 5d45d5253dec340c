// The goods of a ledger entry's item lines, moved through the products' own bookings when the
// entry is deleted and when it is restored.
#include "entry_goods_keeper.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/ledger/state/entry_goods.h"
#include "features/products/state/product_notifier.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>

#include <cmath>

namespace tv {

namespace {

// Fixed for ever: every counter names the goods of an entry's delete and of its restore alike.
const QUuid kGoodsBackNamespace(QStringLiteral("{4f1d8e62-93b7-4c25-a8e0-5d27c6b19f43}"));
const QUuid kGoodsAgainNamespace(QStringLiteral("{b83a0c5e-1f64-4d97-9e2b-c7f5a0d46e18}"));

// The movement by which the entry's delete (or restore) moves the product. Two counters deleting
// the same entry write the same row, which the backend counts once.
QString movementIdOf(const QUuid& space, const QString& entryId, const QString& productId)
{
    return QUuid::createUuidV5(space, entryId + QStringLiteral("/goods/") + productId).toString(QUuid::WithoutBraces);
}

bool isStored(SqliteConnection& c, const QString& movementId)
{
    return !c.scalar("SELECT 1 FROM stock_movements WHERE id = ? LIMIT 1", {movementId}).isNull();
}

StockMovementRequest movementOf(const QString& id, StockDirection direction, const QString& productId, double quantity,
                                const QString& entryId, const QString& notes)
{
    StockMovementRequest m;
    m.movementId = id;
    m.direction = direction;
    m.productId = productId;
    // The stored movements count in sale units.
    m.quantity = quantity;
    m.notes = notes;
    m.referenceType = StockReference::transaction;
    m.referenceId = entryId;
    return m;
}

// Only movements this PC does not hold yet: another counter's delete of the entry, pulled
// first, moved the stock here already.
WritesAlongside bookingsOfNew(AppContext& context, QList<StockMovementRequest> moves)
{
    SqliteConnection& c = context.service<OfflineDatabase>().connection();
    moves.removeIf([&c](const StockMovementRequest& m) { return isStored(c, *m.movementId); });
    return productsProvider(context.scope()).bookingsOf(moves, ProductNotifier::MissingProduct::skip);
}

// What the entry's own movements (its save and its edits) moved, each product in sale units,
// stock in counting up, is given back.
LocalUnitOfWork giveBack(AppContext& context, const QString& entryId, const QString& business, QJsonArray& given)
{
    SqliteConnection& c = context.service<OfflineDatabase>().connection();
    QStringList order;
    QHash<QString, double> net;
    for (const QVariantMap& row : c.query("SELECT id, product_id, direction, quantity FROM stock_movements "
                                          "WHERE reference_type = ? AND reference_id = ? AND coalesce(_sync_status, '') <> 'pending_delete' "
                                          "ORDER BY rowid",
                                          {toText(StockReference::transaction), entryId})) {
        const QString product = row.value("product_id").toString();
        if (row.value("id").toString() == movementIdOf(kGoodsBackNamespace, entryId, product))
            continue;
        if (!net.contains(product))
            order << product;
        const double quantity = row.value("quantity").toDouble();
        net[product] += stockDirectionFromText(row.value("direction").toString()) == StockDirection::stockIn ? quantity : -quantity;
    }
    // A product no longer held (deleted) is booked by nobody; the bin copy keeps only what moved.
    const ProductNotifier& products = productsProvider(context.scope());
    QList<StockMovementRequest> moves;
    for (const QString& product : order) {
        const double moved = net.value(product);
        if (std::abs(moved) < 1e-9 || !products.productListedOrHeld(product, business))
            continue;
        const StockDirection back = moved > 0 ? StockDirection::stockOut : StockDirection::stockIn;
        moves << movementOf(movementIdOf(kGoodsBackNamespace, entryId, product), back, product, std::abs(moved), entryId,
                            QStringLiteral("Deleted Entry"));
        given.append(QJsonObject{{"product_id", product}, {"direction", toText(back)}, {"quantity", std::abs(moved)}});
    }
    return bookingsOfNew(context, moves)(business);
}

// What the delete gave back leaves again, for the entry restored under its new id.
LocalUnitOfWork takeAgain(AppContext& context, const QString& restoredId, const QJsonArray& given, const QString& business)
{
    QList<StockMovementRequest> moves;
    for (const QJsonValue& v : given) {
        const QJsonObject g = v.toObject();
        const QString product = g.value("product_id").toString();
        const double quantity = g.value("quantity").toDouble();
        if (product.isEmpty() || !(quantity > 0))
            continue;
        const StockDirection again =
            stockDirectionFromText(g.value("direction").toString()) == StockDirection::stockIn ? StockDirection::stockOut : StockDirection::stockIn;
        moves << movementOf(movementIdOf(kGoodsAgainNamespace, restoredId, product), again, product, quantity, restoredId,
                            QStringLiteral("Restored Entry"));
    }
    return bookingsOfNew(context, moves)(business);
}

} // namespace

void registerEntryGoodsKeeper()
{
    EntryGoods::set({.giveBack = &giveBack, .takeAgain = &takeAgain});
}

} // namespace tv
