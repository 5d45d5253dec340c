// The product store's writes of products: add, edit, delete and the bulk update.
#include "product_notifier.h"

#include "product_write_cache.h"

#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"
#include "features/products/data/product_meta_mirror.h"
#include "features/products/data/product_pictures.h"
#include "features/products/data/product_stock_rows.h"

#include <QtCore/QPointer>

#include <cmath>
#include <stdexcept>

namespace tv {

namespace {

// The columns an edit writes; the stock is not among them: it moves only with movements.
QVariantMap editedColumns(const ProductModel& product)
{
    QJsonObject columns = product.toUpdateJson();
    columns.remove(QStringLiteral("stock_quantity"));
    return columns.toVariantMap();
}

QString stockText(double stock)
{
    return stock == std::floor(stock) ? QString::number(stock, 'f', 0) : QString::number(stock, 'f', 2);
}

} // namespace

ProductModel ProductNotifier::draft()
{
    ProductModel p;
    p.lowStockThreshold = kDefaultLowStockLimit;
    return p;
}

ProductNotifier::DeletedCopy ProductNotifier::deletedCopyOf(const ProductModel& product)
{
    return DeletedCopy{QStringLiteral("product"),
                          QStringLiteral("stock"),
                          QStringLiteral("Inventory: ") + product.name,
                          QStringLiteral("Stock: ") + stockText(product.stockQuantity) + QLatin1Char(' ') + product.saleUnit +
                              QStringLiteral(" • Rs ") + QString::number(product.sellingPrice.paisas() / 100),
                          product.toJson()};
}

QCoro::Task<QString> ProductNotifier::businessForWrite()
{
    auto& businesses = m_context.service<BusinessService>();
    const QString business = co_await businesses.getActiveBusinessId();
    if (m_context.service<ConnectivityService>().isOnline())
        co_await businesses.ensureBusinessExists(business);
    co_return business;
}

QCoro::Task<bool> ProductNotifier::addProduct(ProductModel p)
{
    if (!m_context.service<DeviceSessionService>().canAdd())
        co_return false;
    QPointer<ProductNotifier> self(this);
    const ContextAlive alive = ContextAlive::of(m_context);
    try {
        const QString business = co_await businessForWrite();
        alive.check();
        if (!self)
            co_return false;
        const QDateTime now = Clock::instance().now();
        p.id = newUuid();
        p.businessId = business;
        p.createdAt = now;
        p.updatedAt = now;
        if (!(p.unitConversionRatio > 0))
            p.unitConversionRatio = 1;

        // Shown before anything is written; taken back when the file would not take it.
        publish(QList<ProductModel>{p} + state().list());
        cache().putFront(p);
        const QVariantMap row = p.toJson().toVariantMap();
        const bool stored = co_await m_context.service<OfflineRepository>().insertLocal(kTable, p.id, row);
        if (!stored) {
            if (self) {
                cache().removeAll(p.id);
                QList<ProductModel> list = state().list();
                list.removeIf([&p](const ProductModel& q) { return q.id == p.id; });
                publish(std::move(list));
            }
            throw std::runtime_error("the product was not stored on this PC");
        }
        const QJsonObject meta = p.toExtendedMetaJson();
        co_await ProductMetaMirror::saveProductMeta(m_context.service<RetailCloudMirror>(), business, p.id, meta);
        const QString url = p.imageUrl.value_or(QString()).trimmed();
        if (!url.isEmpty())
            co_await product_pictures::remember(m_context, business, p.id, url);
        // The row brings its opening stock to the backend; the movement records where it came from.
        if (p.stockQuantity > 0 && !p.isService()) {
            const StockMovement opening = StockMovement::opening(p, newUuid());
            const QVariantMap movement = opening.toJson().toVariantMap();
            const bool booked = co_await m_context.service<OfflineRepository>().insertLocal(kMovementsTable, opening.id, movement);
            if (!booked)
                notice(QStringLiteral("Opening stock movement notice: "), QStringLiteral("not stored for ") + p.id);
        }
        co_return true;
    } catch (...) {
        notice(QStringLiteral("Error adding product: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

QCoro::Task<bool> ProductNotifier::updateProduct(QString productId, ProductEdit edit, bool clearImage)
{
    if (!m_context.service<DeviceSessionService>().canEdit())
        co_return false;
    QPointer<ProductNotifier> self(this);
    try {
        const std::optional<ProductModel> stored = productById(productId);
        if (!stored)
            throw std::runtime_error(("no product " + productId + " in the list").toStdString());
        const std::optional<double> typedStock = edit.stockQuantity;
        edit.stockQuantity.reset();
        edit.categoryId.reset();
        ProductModel updated = stored->withEdit(edit);
        updated.updatedAt = Clock::instance().now();
        if (clearImage)
            updated.imageUrl.reset();

        replaceInList(updated);
        cache().replaceOrPutFront(updated);
        const QVariantMap columns = editedColumns(updated);
        const bool written = co_await m_context.service<OfflineRepository>().updateLocal(kTable, productId, columns);
        if (!written) {
            if (self) {
                replaceInList(*stored);
                cache().replaceOrPutFront(*stored);
            }
            throw std::runtime_error("the change was not stored on this PC");
        }
        const QString business = stored->businessId;
        const QJsonObject meta = updated.toExtendedMetaJson();
        co_await ProductMetaMirror::saveProductMeta(m_context.service<RetailCloudMirror>(), business, productId, meta);
        const QString url = updated.imageUrl.value_or(QString()).trimmed();
        if (clearImage)
            co_await product_pictures::forget(m_context, business, productId);
        else if (!url.isEmpty())
            co_await product_pictures::remember(m_context, business, productId, url);
        if (!self)
            co_return true;

        // A typed stock is a count: the difference travels as a movement like any other.
        const std::optional<ProductModel> current = productById(productId);
        if (typedStock && current && *typedStock != current->stockQuantity) {
            const double difference = *typedStock - current->stockQuantity;
            StockMovementRequest count;
            count.direction = difference > 0 ? StockDirection::stockIn : StockDirection::stockOut;
            count.productId = productId;
            count.quantity = std::abs(difference);
            count.notes = QStringLiteral("Stock set in the item editor");
            count.reason = StockReason::audit;
            count.referenceType = StockReference::audit;
            const bool booked = co_await book(count, business);
            if (!booked)
                throw std::runtime_error("the new stock was not stored on this PC");
        }
        co_return true;
    } catch (...) {
        notice(QStringLiteral("Error updating product: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

QCoro::Task<bool> ProductNotifier::deleteProduct(QString productId)
{
    if (!m_context.service<DeviceSessionService>().canDelete())
        co_return false;
    QPointer<ProductNotifier> self(this);
    try {
        const std::optional<ProductModel> found = productById(productId);
        QString business;
        if (found)
            business = found->businessId;
        else
            business = co_await m_context.service<BusinessService>().getActiveBusinessId();
        const bool deleted = co_await m_context.service<OfflineRepository>().deleteLocal(kTable, productId);
        if (!deleted)
            throw std::runtime_error("the deletion was not stored on this PC");
        if (found && m_recycleBin)
            m_recycleBin(deletedCopyOf(*found));
        co_await product_pictures::forget(m_context, business, productId);
        if (found)
            co_await ProductMetaMirror::deleteProductMeta(m_context.service<RetailCloudMirror>(), business, productId);
        if (self) {
            cache().removeAll(productId);
            QList<ProductModel> list = state().list();
            list.removeIf([&productId](const ProductModel& p) { return p.id == productId; });
            publish(std::move(list));
        }
        co_return true;
    } catch (...) {
        notice(QStringLiteral("Error deleting product: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

QCoro::Task<int> ProductNotifier::bulkUpdateProducts(QList<ProductModel> records)
{
    if (!m_context.service<DeviceSessionService>().canEdit())
        co_return 0;
    QPointer<ProductNotifier> self(this);
    QHash<QString, ProductModel> latest;
    for (const ProductModel& p : state().list())
        if (!latest.contains(p.id))
            latest.insert(p.id, p);
    auto& repository = m_context.service<OfflineRepository>();
    int written = 0;
    for (const ProductModel& record : records) {
        try {
            const std::optional<ProductModel> before = latest.contains(record.id) ? std::optional(latest.value(record.id)) : std::nullopt;
            ProductModel after = record;
            after.updatedAt = Clock::instance().now();
            const QVariantMap columns = editedColumns(after);
            const bool stored = co_await repository.updateLocal(kTable, after.id, columns);
            if (!stored)
                throw std::runtime_error("not stored on this PC");
            latest.insert(after.id, after);
            const QJsonObject meta = after.toExtendedMetaJson();
            co_await ProductMetaMirror::saveProductMeta(m_context.service<RetailCloudMirror>(), after.businessId, after.id, meta);
            if (!before || before->stockQuantity != after.stockQuantity) {
                // Compared with an earlier version the change is a movement; without one (a product
                // the list does not hold) the figure is only this counter's.
                if (before) {
                    const StockMovement moved = StockMovement::bulkUpdate(*before, after, newUuid(), *after.updatedAt);
                    const QVariantMap row = moved.toJson().toVariantMap();
                    const bool booked = co_await repository.insertLocal(kMovementsTable, moved.id, row);
                    if (!booked)
                        throw std::runtime_error("its stock movement was not stored on this PC");
                }
                product_stock_rows::writeLocalStock(m_context.service<OfflineDatabase>().connection(), after.id, after.stockQuantity,
                                                    *after.updatedAt);
                m_stockMovedAt.insert(after.id, ++m_writeGeneration);
            }
            ++written;
        } catch (...) {
            notice(QStringLiteral("bulkUpdateProducts item ") + record.id + QStringLiteral(" error: "), error_hooks::currentExceptionText());
        }
    }
    if (!self)
        co_return written;
    QList<ProductModel> list = state().list();
    for (ProductModel& p : list)
        if (const auto it = latest.constFind(p.id); it != latest.cend())
            p = it.value();
    for (const ProductModel& record : records)
        if (const auto it = latest.constFind(record.id); it != latest.cend())
            cache().replaceWhereCached(it.value());
    publish(std::move(list));
    co_return written;
}

} // namespace tv
