// The product store's stock operations: every change of a product's stock is a booked movement.
#include "product_notifier.h"

#include "product_write_cache.h"

#include "core/app_context.h"
#include "core/offline/alongside_refused.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"
#include "features/products/data/product_stock_rows.h"
#include "features/products/models/variation_stock.h"

#include <QtCore/QPointer>

#include <memory>

#include <cmath>
#include <stdexcept>

namespace tv {

namespace {

void moveStock(ProductModel& p, double change, const QDateTime& when, const std::optional<QString>& variationId)
{
    p.stockQuantity += change;
    if (variationId && p.variationsJson)
        if (std::optional<QString> moved = variation_stock::moved(*p.variationsJson, *variationId, change))
            p.variationsJson = std::move(moved);
    p.updatedAt = when;
}

} // namespace

bool ProductNotifier::moveListedStock(const QString& id, double change, const QDateTime& when, const std::optional<QString>& variationId)
{
    // A catalogue of 100,000 products takes a quarter of a second to copy; a sale must not.
    const qsizetype at = positionOf(id);
    if (at < 0)
        return false;
    QList<ProductModel> list = takeState().products;
    moveStock(list[at], change, when, variationId);
    publishList(std::move(list), ListChange::stockOnly);
    return true;
}

bool ProductNotifier::moveHeldStock(const QString& id, double change, const QDateTime& when, const std::optional<QString>& variationId)
{
    const auto held = m_held.find(id);
    if (held == m_held.end())
        return false;
    moveStock(held.value(), change, when, variationId);
    emit changed();
    return true;
}

std::optional<ProductModel> ProductNotifier::productListedOrStored(const QString& id, const QString& businessId) const
{
    if (std::optional<ProductModel> listed = productById(id))
        return listed;
    return storedProduct(id, businessId, false);
}

bool ProductNotifier::addBooking(LocalUnitOfWork& unit, const StockMovementRequest& request, const QString& businessId,
                                 QHash<QString, double>& pending)
{
    const std::optional<ProductModel> product = productListedOrStored(request.productId, businessId);
    if (!product) {
        notice(QStringLiteral("Error adjusting stock: "), QStringLiteral("no product ") + request.productId + QStringLiteral(" in the list"));
        return false;
    }
    const double multiplier = request.unitMultiplier > 0 ? request.unitMultiplier : 1;
    const double quantity = request.quantity * multiplier;
    const double change = request.direction == StockDirection::stockIn ? quantity : -quantity;
    const QDateTime now = Clock::instance().now();

    StockMovement m;
    m.id = request.movementId && !request.movementId->isEmpty() ? *request.movementId : newUuid();
    m.businessId = businessId;
    m.productId = product->id;
    m.direction = request.direction;
    m.quantity = quantity;
    m.referenceType = request.referenceType;
    if (request.referenceId && BusinessService::isValidUuid(request.referenceId->trimmed()))
        m.referenceId = request.referenceId->trimmed();
    // What the goods cost, as the opening and bulk movements record it; never their selling price.
    m.unitCost = request.unitCost ? request.unitCost : std::optional<Money>(product->purchasePrice);
    m.reason = request.reason;
    // A quantity counted in another unit was turned into sale units above.
    const QString saleUnit = product->saleUnit.isEmpty() ? QStringLiteral("Pcs") : product->saleUnit;
    m.unitName = multiplier == 1 && request.unitName && !request.unitName->isEmpty() ? *request.unitName : saleUnit;
    m.batchNumber = request.batchNumber ? request.batchNumber : product->batchNumber;
    // Read as the unit stands, so the row's figures agree with the stock it moves.
    m.previousStock = product->stockQuantity + pending.value(m.productId);
    m.newStock = m.previousStock + change;
    m.notes = request.notes;
    m.movedAt = now;
    if (request.variationId && !request.variationId->isEmpty())
        m.variationId = request.variationId;
    pending[m.productId] += change;

    // The row's figures are the file's as the transaction stands, not the list's: a pull may have
    // settled the stock since it was read, and another booking of the action moved it already.
    const auto stored = std::make_shared<std::optional<double>>();
    unit.insert(kMovementsTable, m.id, m.toJson().toVariantMap(), [id = m.productId, change, stored](SqliteConnection& c, QVariantMap& row) {
        *stored = product_stock_rows::localStock(c, id);
        if (!*stored)
            return;
        row.insert(QStringLiteral("previous_stock"), **stored);
        row.insert(QStringLiteral("new_stock"), **stored + change);
        **stored += change;
    });
    // The figure moves by the change, not to a figure read earlier. So does the variation's, which
    // is what a product with variations shows.
    unit.write(kTable, [id = m.productId, variation = m.variationId, change, now](SqliteConnection& c) {
        product_stock_rows::moveLocalStock(c, id, change, now);
        if (variation)
            product_stock_rows::moveLocalVariationStock(c, id, *variation, change);
    });
    const QPointer<ProductNotifier> self(this);
    unit.onStored([self, id = m.productId, variation = m.variationId, change, now, stored] {
        if (!self)
            return;
        // The list shows what the file now holds, however stale its own figure was. A variation's
        // move carries the product's by the same amount, so it moves by the change, as the file's
        // variation did.
        const std::optional<ProductModel> listed = self->productById(id);
        const double moved = !variation && *stored && listed ? **stored - listed->stockQuantity : change;
        if (!self->moveListedStock(id, moved, now, variation) && !self->moveHeldStock(id, moved, now, variation))
            emit self->changed(); // only the file holds it: its readers read again
        self->m_stockMovedAt.insert(id, ++self->m_writeGeneration);
        if (const std::optional<ProductModel> after = self->productById(id)) {
            self->cache().replaceWhereCached(*after);
            emit self->productChanged(*after);
        }
    });
    return true;
}

QCoro::Task<bool> ProductNotifier::book(StockMovementRequest request, QString businessId)
{
    LocalUnitOfWork unit;
    QHash<QString, double> pending;
    if (!addBooking(unit, request, businessId, pending))
        co_return false;
    QCoro::Task<bool> storing = context().service<OfflineRepository>().store(std::move(unit));
    if (co_await storing)
        co_return true;
    notice(QStringLiteral("Error adding stock movement: "), QStringLiteral("not stored on this PC for ") + request.productId);
    co_return false;
}

WritesAlongside ProductNotifier::bookingsOf(QList<StockMovementRequest> requests, MissingProduct missing, QSet<QString> givenBackOnly)
{
    const QPointer<ProductNotifier> self(this);
    return [self, requests, missing, givenBackOnly](const QString& business) {
        LocalUnitOfWork unit;
        QHash<QString, double> pending;
        for (const StockMovementRequest& request : requests) {
            // An action saved without goods it says it moved would leave the stock wrong for good.
            if (!(self && self->addBooking(unit, request, business, pending)) && missing == MissingProduct::fail
                && !givenBackOnly.contains(request.productId))
                throw AlongsideRefused(kProductGone);
        }
        return unit;
    };
}

QCoro::Task<bool> ProductNotifier::addStockMovement(StockMovementRequest request)
{
    const auto& device = context().service<DeviceSessionService>();
    if (!device.canAdd() || !device.canEdit())
        co_return false;
    try {
        const QString business = co_await businessForWrite();
        const bool booked = co_await book(std::move(request), business);
        co_return booked;
    } catch (...) {
        notice(QStringLiteral("Error adding stock movement: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

QCoro::Task<bool> ProductNotifier::adjustStock(QString productId, double signedQuantity)
{
    if (!context().service<DeviceSessionService>().canEdit())
        co_return false;
    try {
        if (!productById(productId))
            throw std::runtime_error(("no product " + productId + " in the list").toStdString());
        if (signedQuantity == 0)
            co_return true;
        const QString business = co_await businessForWrite();
        StockMovementRequest request;
        request.direction = signedQuantity > 0 ? StockDirection::stockIn : StockDirection::stockOut;
        request.productId = productId;
        request.quantity = std::abs(signedQuantity);
        request.notes = QStringLiteral("Stock adjusted");
        const bool booked = co_await book(std::move(request), business);
        co_return booked;
    } catch (...) {
        notice(QStringLiteral("Error adjusting stock: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

QCoro::Task<bool> ProductNotifier::setExactStock(QString productId, QString notes, StockReason reason, double countedStock)
{
    const std::optional<ProductModel> product = productById(productId);
    if (!product)
        co_return false;
    const double difference = countedStock - product->stockQuantity;
    if (difference == 0)
        co_return true;
    StockMovementRequest request;
    request.direction = difference > 0 ? StockDirection::stockIn : StockDirection::stockOut;
    request.productId = productId;
    request.quantity = std::abs(difference);
    request.notes = std::move(notes);
    request.reason = reason;
    request.referenceType = StockReference::audit;
    request.unitName = product->saleUnit;
    request.batchNumber = product->batchNumber;
    const bool booked = co_await addStockMovement(std::move(request));
    co_return booked;
}

} // namespace tv
