// The product store's writes of products: add, edit, delete and the bulk update.
#include "product_notifier.h"

#include "product_write_cache.h"

#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/release_on_pool.h"
#include "core/utils/text_values.h"
#include "features/products/data/product_meta_mirror.h"
#include "features/products/data/product_pictures.h"
#include "features/products/data/product_stock_rows.h"
#include "features/products/models/variation_stock.h"

#include "features/products/services/product_positions.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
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

// One batch of an import's edits: the transaction and, per record, whether its stock moved.
struct ImportEditBatch {
    LocalUnitOfWork unit;
    QList<std::pair<ProductModel, bool>> records;
    // The records' meta, in their order.
    QList<QJsonObject> metas;
    int gone = 0;
};

// One batch of an import's new products: the transaction, the products as stored and their
// meta in file order. Built on a pool thread: five hundred rows take longer than a frame to make.
struct ImportAddBatch {
    LocalUnitOfWork unit;
    QList<ProductModel> products;
    QList<QJsonObject> metas;
};

ImportAddBatch importAddBatch(QList<ProductModel> products, QString business, QDateTime now)
{
    ImportAddBatch b;
    b.metas.reserve(products.size());
    for (ProductModel& p : products) {
        p.id = newUuid();
        p.businessId = business;
        p.createdAt = now;
        p.updatedAt = now;
        if (!(p.unitConversionRatio > 0))
            p.unitConversionRatio = 1;
        b.unit.insert(ProductNotifier::kTable, p.id, p.toJson().toVariantMap());
        if (p.stockQuantity > 0 && !p.isService()) {
            const StockMovement opening = StockMovement::opening(p, newUuid());
            b.unit.insert(ProductNotifier::kMovementsTable, opening.id, opening.toJson().toVariantMap());
        }
        b.metas.append(p.toExtendedMetaJson());
    }
    b.products = std::move(products);
    return b;
}

// An edit's movement counts from the stock `find` gives; `checked` makes the transaction refuse
// itself when a stored stock is no longer that figure. Pure but for the ids it draws.
template <typename Find>
ImportEditBatch importEditBatch(const QList<ProductNotifier::ImportEdit>& edits, const QDateTime& now, bool checked, Find&& find)
{
    const QString& table = ProductNotifier::kTable;
    ImportEditBatch b;
    QList<std::pair<QString, double>> expected;
    for (const auto& [id, edit] : edits) {
        const std::optional<ProductModel> before = find(id);
        if (!before) {
            ++b.gone;
            continue;
        }
        ProductModel after = before->withEdit(edit);
        after.updatedAt = now;
        b.unit.update(table, after.id, editedColumns(after));
        const bool stockMoved = before->stockQuantity != after.stockQuantity;
        if (stockMoved) {
            expected.append({after.id, before->stockQuantity});
            StockMovement moved = StockMovement::bulkUpdate(*before, after, newUuid(), now);
            b.unit.insert(ProductNotifier::kMovementsTable, moved.id, moved.toJson().toVariantMap());
            b.unit.write(table, [id = after.id, stock = after.stockQuantity, now](SqliteConnection& c) {
                product_stock_rows::writeLocalStock(c, id, stock, now);
            });
        }
        b.metas.append(after.toExtendedMetaJson());
        b.records.append({after, stockMoved});
    }
    if (checked && !expected.isEmpty()) {
        LocalUnitOfWork guarded;
        guarded.write(table, [expected](SqliteConnection& c) {
            for (const auto& [id, stock] : expected)
                if (c.scalar("SELECT stock_quantity FROM products WHERE id = ?", {id}).toDouble() != stock)
                    throw std::runtime_error("a stock moved while the import ran");
        });
        guarded.append(b.unit);
        b.unit = std::move(guarded);
    }
    return b;
}

// The checked batch built from a copy of the list, off the GUI thread. The copy is emptied before
// the batch is handed back (whoever still holds the pointer), so the GUI thread's next stock move
// does not copy the whole list.
ImportEditBatch importEditBatchFromCopy(std::shared_ptr<QList<ProductModel>> copy, QList<ProductModel> unlisted,
                                        QList<ProductNotifier::ImportEdit> edits, QDateTime now)
{
    const QList<ProductModel>& list = *copy;
    const ProductPositions positions = ProductPositions::of(list);
    ImportEditBatch b = importEditBatch(edits, now, true, [&](const QString& id) -> std::optional<ProductModel> {
        const qsizetype at = positions.find(list, id);
        if (at >= 0)
            return list.at(at);
        for (const ProductModel& p : std::as_const(unlisted))
            if (p.id == id)
                return p;
        return std::nullopt;
    });
    *copy = {};
    return b;
}

// Each variation of the product whose stock the edit's variations type anew: its id and the
// difference. A variation the product did not have brings its stock with it.
QList<std::pair<QString, double>> variationCountsOf(const std::optional<ProductModel>& before, const std::optional<QString>& typed)
{
    QList<std::pair<QString, double>> out;
    if (!before || !typed)
        return out;
    ProductModel after = *before;
    after.variationsJson = typed;
    const QList<ProductVariation> had = before->variations();
    for (const ProductVariation& v : after.variations())
        for (const ProductVariation& old : had)
            if (old.id == v.id && !v.id.isEmpty() && old.stockQuantity != v.stockQuantity)
                out.append({v.id, v.stockQuantity - old.stockQuantity});
    return out;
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
    auto& businesses = context().service<BusinessService>();
    const QString business = co_await businesses.getActiveBusinessId();
    // What is written here is what the scans and searches look among.
    if (!business.isEmpty())
        m_business = business;
    if (context().service<ConnectivityService>().isOnline())
        co_await businesses.ensureBusinessExists(business);
    co_return business;
}

std::optional<ProductModel> ProductNotifier::readRow(const QVariantMap& stored, QString* error) const
{
    std::optional<ProductModel> p = RecordStore::readRow(stored, error);
    if (p)
        if (const auto meta = m_writtenMeta.constFind(p->id); meta != m_writtenMeta.cend())
            p = p->mergeExtendedMeta(*meta);
    return p;
}

void ProductNotifier::placeNew(const ProductModel& stored)
{
    holdWritten(stored);
    cache().putFront(stored);
    RecordStore::placeNew(stored);
    emit productChanged(stored);
}

void ProductNotifier::placeEdited(const ProductModel& stored)
{
    holdWritten(stored);
    cache().replaceOrPutFront(stored);
    RecordStore::placeEdited(stored);
    emit productChanged(stored);
}

QCoro::Task<bool> ProductNotifier::addProduct(ProductModel p)
{
    const auto made = std::make_shared<QString>();
    MakeRow make = [this, p, made](QString business) mutable -> QCoro::Task<NewRow> {
        const QDateTime now = Clock::instance().now();
        p.id = newUuid();
        p.businessId = business;
        p.createdAt = now;
        p.updatedAt = now;
        if (!(p.unitConversionRatio > 0))
            p.unitConversionRatio = 1;
        *made = p.id;
        m_writtenMeta.insert(p.id, p.toExtendedMetaJson());
        NewRow row{p.id, p.toJson().toVariantMap()};
        // The row brings its opening stock to the backend; the movement records where it came from.
        if (p.stockQuantity > 0 && !p.isService()) {
            const StockMovement opening = StockMovement::opening(p, newUuid());
            row.alongside.insert(kMovementsTable, opening.id, opening.toJson().toVariantMap());
        }
        co_return row;
    };
    AfterStored after = [this](QString business, ProductModel stored) -> QCoro::Task<> {
        AppContext& c = context();
        const QJsonObject meta = m_writtenMeta.take(stored.id);
        co_await ProductMetaMirror::saveProductMeta(c.service<RetailCloudMirror>(), business, stored.id, meta);
        const QString url = stored.imageUrl.value_or(QString()).trimmed();
        if (!url.isEmpty())
            co_await product_pictures::remember(c, business, stored.id, url);
    };
    const QPointer<ProductNotifier> self(this);
    QCoro::Task<bool> adding = addRecord(std::move(make), std::move(after));
    const bool added = co_await adding;
    // A product that was not stored leaves no meta behind.
    if (!added && self)
        m_writtenMeta.remove(*made);
    co_return added;
}

QCoro::Task<bool> ProductNotifier::updateProduct(QString productId, ProductEdit edit, bool clearImage)
{
    const std::optional<double> typedStock = edit.stockQuantity;
    edit.stockQuantity.reset();
    // A typed stock of a variation the product had is a count as well: the edit keeps its figure
    // and the difference is booked as that variation's movement below.
    const QList<std::pair<QString, double>> variationCounts = variationCountsOf(productById(productId), edit.variationsJson);
    if (!variationCounts.isEmpty())
        edit.variationsJson = variation_stock::settled(*edit.variationsJson, productById(productId)->variationsJson.value_or(QString()), {});
    edit.categoryId.reset();
    // The address the product showed before the edit, for the picture store's tombstone.
    const auto shownUrl = std::make_shared<std::optional<QString>>();
    MakeChanges changes = [this, edit, clearImage, shownUrl, productId](QString, std::optional<ProductModel> listed) -> QCoro::Task<QVariantMap> {
        // One the list does not hold (none read yet) is the file's, completed with its meta.
        if (!listed) {
            QCoro::Task<QList<ProductModel>> reading = readProducts({productId});
            const QList<ProductModel> read = co_await reading;
            if (!read.isEmpty())
                listed = read.first();
        }
        if (!listed)
            throw std::runtime_error("no such product in the list");
        *shownUrl = listed->imageUrl;
        ProductModel updated = listed->withEdit(edit);
        updated.updatedAt = Clock::instance().now();
        if (clearImage)
            updated.imageUrl.reset();
        m_writtenMeta.insert(updated.id, updated.toExtendedMetaJson());
        co_return editedColumns(updated);
    };
    AfterStored after = [this, clearImage, shownUrl](QString, ProductModel stored) -> QCoro::Task<> {
        AppContext& c = context();
        const QString business = stored.businessId;
        const QJsonObject meta = m_writtenMeta.take(stored.id);
        co_await ProductMetaMirror::saveProductMeta(c.service<RetailCloudMirror>(), business, stored.id, meta);
        const QString url = stored.imageUrl.value_or(QString()).trimmed();
        if (clearImage)
            co_await product_pictures::forget(c, business, stored.id, *shownUrl);
        else if (!url.isEmpty())
            co_await product_pictures::remember(c, business, stored.id, url);
    };
    const QPointer<ProductNotifier> self(this);
    QCoro::Task<bool> editing = editRecord(productId, std::move(changes), std::move(after));
    const bool edited = co_await editing;
    if (!self)
        co_return edited;
    if (!edited) {
        m_writtenMeta.remove(productId);
        co_return false;
    }
    // A typed stock is a count: the difference travels as a movement like any other.
    const std::optional<ProductModel> current = productById(productId);
    if (!current)
        co_return true;
    QList<StockMovementRequest> counts;
    const auto countOf = [&](double difference, std::optional<QString> variation) {
        StockMovementRequest count;
        count.direction = difference > 0 ? StockDirection::stockIn : StockDirection::stockOut;
        count.productId = productId;
        count.quantity = std::abs(difference);
        count.notes = QStringLiteral("Stock set in the item editor");
        count.reason = StockReason::audit;
        count.referenceType = StockReference::audit;
        count.variationId = std::move(variation);
        counts.append(count);
    };
    if (typedStock && *typedStock != current->stockQuantity)
        countOf(*typedStock - current->stockQuantity, std::nullopt);
    for (const auto& [variation, difference] : variationCounts)
        countOf(difference, variation);
    if (counts.isEmpty())
        co_return true;
    LocalUnitOfWork unit = bookingsOf(counts, MissingProduct::skip)(current->businessId);
    QCoro::Task<bool> booking = context().service<OfflineRepository>().store(std::move(unit));
    if (co_await booking)
        co_return true;
    notice(QStringLiteral("Error updating product: "), QStringLiteral("the new stock was not stored on this PC"));
    if (self)
        setOutcome(StoreOutcome::notSaved(kNotSaved));
    co_return false;
}

QCoro::Task<bool> ProductNotifier::deleteProduct(QString productId)
{
    // The recycle bin's copy is stored with the delete, or neither is.
    // One the list does not hold is found in the file by its key.
    const std::optional<ProductModel> found = productById(productId);
    RemovedAlongside copy = [this, found](QString business, std::optional<ProductModel> listed) -> LocalUnitOfWork {
        if (!listed)
            listed = found;
        if (!listed || !m_recycleBin)
            return {};
        return m_recycleBin(deletedCopyOf(*listed), business);
    };
    AfterRemoved after = [this, found](QString id, std::optional<ProductModel> listed) -> QCoro::Task<> {
        if (!listed)
            listed = found;
        emit productRemoved(id);
        AppContext& c = context();
        cache().removeAll(id);
        m_held.remove(id);
        QString business;
        if (listed)
            business = listed->businessId;
        else
            business = co_await c.service<BusinessService>().getActiveBusinessId();
        // Named before the await: g++ 12 mishandles a temporary built inside a co_await expression.
        const std::optional<QString> shownPicture = listed ? listed->imageUrl : std::nullopt;
        co_await product_pictures::forget(c, business, id, shownPicture);
        if (listed)
            co_await ProductMetaMirror::deleteProductMeta(c.service<RetailCloudMirror>(), business, id);
    };
    co_return co_await removeRecord(std::move(productId), std::move(copy), std::move(after));
}

// Many records at once: each row is written as an edit is, and the list is published once at the
// end rather than after every record. Each record is compared with the product as the list holds
// it when its turn comes, and the published stock follows each write at once, so a sale booked
// while the bulk runs counts from the right figure and stays shown; a record that was not stored
// leaves its product as the list has it.
QCoro::Task<int> ProductNotifier::bulkUpdateProducts(QList<ProductModel> records)
{
    if (!permitted(StoreRight::edit))
        co_return 0;
    QPointer<ProductNotifier> self(this);
    QHash<QString, ProductModel> stored;
    auto& repository = context().service<OfflineRepository>();
    int written = 0;
    for (const ProductModel& record : records) {
        if (!self)
            co_return written;
        try {
            const std::optional<ProductModel> before = productById(record.id);
            ProductModel after = record;
            after.updatedAt = Clock::instance().now();
            // The row, its movement and its stock figure in one transaction.
            LocalUnitOfWork unit;
            unit.update(kTable, after.id, editedColumns(after));
            const bool stockMoved = !before || before->stockQuantity != after.stockQuantity;
            if (stockMoved) {
                // Compared with an earlier version the change is a movement; without one (a product
                // the list does not hold) the figure is only this counter's.
                if (before) {
                    const StockMovement moved = StockMovement::bulkUpdate(*before, after, newUuid(), *after.updatedAt);
                    unit.insert(kMovementsTable, moved.id, moved.toJson().toVariantMap());
                }
                unit.write(kTable, [id = after.id, stock = after.stockQuantity, when = *after.updatedAt](SqliteConnection& c) {
                    product_stock_rows::writeLocalStock(c, id, stock, when);
                });
            }
            QCoro::Task<bool> storing = repository.store(std::move(unit));
            if (!co_await storing)
                throw std::runtime_error("not stored on this PC");
            if (!self)
                co_return written + 1;
            if (stockMoved && before) {
                const double change = after.stockQuantity - productInMemory(after.id).value_or(*before).stockQuantity;
                if (!moveListedStock(after.id, change, *after.updatedAt))
                    moveHeldStock(after.id, change, *after.updatedAt, std::nullopt);
                m_stockMovedAt.insert(after.id, ++m_writeGeneration);
            }
            // A product read by id follows the write as a listed one does (the list's copy is
            // replaced at the end): the record over it, with the stock it moved to above.
            if (const auto held = m_held.find(after.id); held != m_held.end()) {
                const double stock = held->stockQuantity;
                held.value() = after;
                held->stockQuantity = stock;
            }
            m_writtenAt.insert(after.id, ++m_writeGeneration);
            stored.insert(after.id, after);
            const QJsonObject meta = after.toExtendedMetaJson();
            co_await ProductMetaMirror::saveProductMeta(context().service<RetailCloudMirror>(), after.businessId, after.id, meta);
            ++written;
        } catch (...) {
            notice(QStringLiteral("bulkUpdateProducts item ") + record.id + QStringLiteral(" error: "), error_hooks::currentExceptionText());
        }
    }
    if (!self)
        co_return written;
    // The stored records over the list as it stands now; the stock is the published one, which
    // took each write and every movement booked since.
    QList<ProductModel> list = state().list();
    for (ProductModel& p : list)
        if (const auto it = stored.constFind(p.id); it != stored.cend()) {
            const double stock = p.stockQuantity;
            p = it.value();
            p.stockQuantity = stock;
            cache().replaceWhereCached(p);
        }
    publishList(std::move(list));
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        tellChanged(it.key());
    co_return written;
}

// The import writes in batches: each batch is one transaction (its products with their
// movements), and the event loop turns between batches so a sale at the counter and the progress
// line go on. A product is compared with the list as it stands when its batch is built, as in the
// bulk update, so a sale booked meanwhile counts from the right figure.
QCoro::Task<ProductNotifier::ImportOutcome> ProductNotifier::importProducts(QList<ProductModel> added, QList<ImportEdit> edits,
                                                                          std::function<void(int, int)> progress)
{
    ImportOutcome outcome;
    const int total = int(added.size() + edits.size());
    if (!added.isEmpty() && !permitted(StoreRight::add)) {
        outcome.refused += int(added.size());
        added.clear();
    }
    if (!edits.isEmpty() && !permitted(StoreRight::edit)) {
        outcome.refused += int(edits.size());
        edits.clear();
    }
    if (added.isEmpty() && edits.isEmpty())
        co_return outcome;
    const QPointer<ProductNotifier> self(this);
    QString business;
    try {
        QCoro::Task<QString> asking = businessForWrite();
        business = co_await asking;
    } catch (...) {
        notice(QStringLiteral("Error adding product: "), error_hooks::currentExceptionText());
    }
    if (!self)
        co_return outcome;
    if (business.isEmpty()) {
        outcome.failed += int(added.size() + edits.size());
        co_return outcome;
    }
    auto& repository = context().service<OfflineRepository>();
    // The batches' commits leave the checkpoint to one at the end; a way out before it still
    // ends the deferral.
    repository.deferCheckpoints();
    struct CheckpointAtEnd {
        OfflineRepository& repository;
        bool done = false;
        ~CheckpointAtEnd()
        {
            if (!done)
                startDetached(repository.checkpointDeferred());
        }
    } checkpointAtEnd{repository};
    QHash<QString, QJsonObject> metas;
    QSet<QString> madeIds;
    int done = outcome.refused;
    const auto nextTurn = [&](int written) -> QCoro::Task<> {
        done += written;
        if (progress)
            progress(done, total);
        // Named: g++ 12 mishandles a temporary built inside a co_await expression.
        const std::chrono::milliseconds none{0};
        co_await QCoro::sleepFor(none);
    };

    // A batch is built on a pool thread; only codes for rows without one are drawn here, where
    // the codes given out this run are known.
    const auto buildAdded = [&](qsizetype from) {
        QList<ProductModel> rows = added.mid(from, std::min<qsizetype>(added.size() - from, kImportBatch));
        for (ProductModel& p : rows)
            if (!p.barcode || p.barcode->trimmed().isEmpty())
                p.barcode = generateBarcode(p.barcodeSymbology);
        return QtConcurrent::run(importAddBatch, std::move(rows), business, Clock::instance().now());
    };
    // New products only: nothing else writes them, so the worker may take its time. The next
    // batch is built while the worker stores the one before, and handed to it before this thread
    // follows up the one stored, so the worker never waits for this thread. Each stored batch goes
    // into the list after the ones before it, so the new products lead it in file order.
    std::optional<ImportAddBatch> current;
    std::optional<QCoro::Task<bool>> storing;
    if (!added.isEmpty()) {
        QFuture<ImportAddBatch> first = buildAdded(0);
        current = co_await first;
        if (!self)
            co_return outcome;
        storing.emplace(repository.storeOnWorker(current->unit));
    }
    qsizetype placed = 0;
    for (qsizetype from = 0; from < added.size(); from += kImportBatch) {
        std::optional<QFuture<ImportAddBatch>> building;
        if (from + kImportBatch < added.size())
            building = buildAdded(from + kImportBatch);
        QCoro::Task<bool>& waiting = *storing;
        const bool stored = co_await waiting;
        // The store's copy of the batch ends here, so the batch's own is the last (see below).
        storing.reset();
        if (!self)
            co_return outcome;
        std::optional<ImportAddBatch> next;
        if (building) {
            next = co_await *building;
            if (!self)
                co_return outcome;
            storing.emplace(repository.storeOnWorker(next->unit));
        }
        const QList<ProductModel>& batch = current->products;
        if (stored) {
            outcome.added += int(batch.size());
            for (qsizetype i = 0; i < batch.size(); ++i) {
                metas.insert(batch[i].id, current->metas[i]);
                m_writtenMeta.insert(batch[i].id, current->metas[i]);
                madeIds.insert(batch[i].id);
            }
            listImportedNew(batch, placed);
            placed += batch.size();
        } else {
            notice(QStringLiteral("Error adding product: "), QStringLiteral("an import batch was not stored on this PC"));
            outcome.failed += int(batch.size());
        }
        QCoro::Task<> turning = nextTurn(int(batch.size()));
        // Five hundred rows' cells take longer than a frame to free.
        releaseOnPool(std::move(*current));
        current = std::move(next);
        co_await turning;
        if (!self)
            co_return outcome;
    }

    // An edit's movement counts from the stock its batch was built with. The batch is stored on
    // the worker only while every stored stock is still that figure; when a sale got in between,
    // the batch is built again from the list and stored here, where nothing can get in between.
    // The next batch is built while the worker stores the one before; should that one move a
    // stock the next counts from, the next one's check fails and it is built again.
    // It is built on a pool thread from a copy of the list as it stands, so this thread only
    // hands it on.
    std::optional<std::pair<QFuture<ImportEditBatch>, QDateTime>> nextEdits;
    const auto buildNextEdits = [&](qsizetype from) {
        const QDateTime now = Clock::instance().now();
        const qsizetype to = std::min<qsizetype>(edits.size(), from + kImportBatch);
        // A product the file holds and the list has not read yet (another counter's) is edited
        // from the file's row.
        QList<ProductModel> unlisted;
        for (qsizetype i = from; i < to; ++i)
            if (positionOf(edits.at(i).first) < 0)
                if (std::optional<ProductModel> stored = productListedOrHeld(edits.at(i).first))
                    unlisted.append(std::move(*stored));
        nextEdits.emplace(QtConcurrent::run(importEditBatchFromCopy, std::make_shared<QList<ProductModel>>(state().list()), std::move(unlisted),
                                            edits.mid(from, to - from), now),
                          now);
    };
    const auto takeNextEdits = [&]() -> QCoro::Task<std::pair<ImportEditBatch, QDateTime>> {
        QFuture<ImportEditBatch> building = nextEdits->first;
        const QDateTime now = nextEdits->second;
        nextEdits.reset();
        ImportEditBatch built = co_await building;
        co_return std::pair{std::move(built), now};
    };
    // It is handed to the worker before this thread follows up the one stored, unless that one
    // had to be stored here: then the next waits until it is.
    std::optional<QCoro::Task<bool>> storingEdits;
    std::optional<std::pair<ImportEditBatch, QDateTime>> currentEdits;
    if (!edits.isEmpty()) {
        buildNextEdits(0);
        QCoro::Task<std::pair<ImportEditBatch, QDateTime>> first = takeNextEdits();
        currentEdits = co_await first;
        if (!self)
            co_return outcome;
        storingEdits.emplace(repository.storeOnWorker(currentEdits->first.unit));
    }
    for (qsizetype from = 0; from < edits.size(); from += kImportBatch) {
        const qsizetype to = std::min<qsizetype>(edits.size(), from + kImportBatch);
        ImportEditBatch batch = std::move(currentEdits->first);
        QDateTime now = currentEdits->second;
        currentEdits.reset();
        if (to < edits.size())
            buildNextEdits(to);
        QCoro::Task<bool>& waiting = *storingEdits;
        bool stored = co_await waiting;
        storingEdits.reset();
        if (!self)
            co_return outcome;
        if (!stored) {
            now = Clock::instance().now();
            releaseOnPool(std::move(batch.unit));
            batch = importEditBatch(edits.mid(from, to - from), now, false,
                                    [this](const QString& id) { return productById(id); });
            QCoro::Task<bool> again = repository.store(std::move(batch.unit));
            stored = co_await again;
            if (!self)
                co_return outcome;
        }
        if (nextEdits) {
            QCoro::Task<std::pair<ImportEditBatch, QDateTime>> built = takeNextEdits();
            currentEdits = co_await built;
            if (!self)
                co_return outcome;
            storingEdits.emplace(repository.storeOnWorker(currentEdits->first.unit));
        }
        outcome.refused += batch.gone;
        if (stored) {
            outcome.updated += int(batch.records.size());
            for (qsizetype i = 0; i < batch.records.size(); ++i) {
                const auto& [after, stockMoved] = batch.records[i];
                if (stockMoved)
                    m_stockMovedAt.insert(after.id, ++m_writeGeneration);
                metas.insert(after.id, batch.metas[i]);
            }
            listImportedEdits(batch.records);
        } else {
            notice(QStringLiteral("Error updating product: "), QStringLiteral("an import batch was not stored on this PC"));
            outcome.failed += int(batch.records.size());
        }
        QCoro::Task<> turning = nextTurn(int(batch.records.size()) + batch.gone);
        releaseOnPool(std::move(batch));
        co_await turning;
        if (!self)
            co_return outcome;
    }

    if (!metas.isEmpty()) {
        QCoro::Task<> saving = ProductMetaMirror::saveProductMetas(context().service<RetailCloudMirror>(), business, metas);
        co_await saving;
        if (!self)
            co_return outcome;
    }
    for (const QString& id : std::as_const(madeIds))
        m_writtenMeta.remove(id);
    // Last, after the details' rows too: the GUI thread's next commit finds nothing to copy back.
    checkpointAtEnd.done = true;
    QCoro::Task<> checkpointing = repository.checkpointDeferred();
    co_await checkpointing;
    co_return outcome;
}

// Moved, not copied: the list is taken out of the state, so the batch costs a pass over it and
// no copy of a catalogue of thousands.
void ProductNotifier::listImportedNew(const QList<ProductModel>& batch, qsizetype at)
{
    QSet<QString> ids;
    ids.reserve(batch.size());
    for (const ProductModel& p : batch)
        ids.insert(p.id);
    QList<ProductModel> list = takeState().products;
    // A load that ran since the batch was stored has read it already.
    list.removeIf([&ids](const ProductModel& p) { return ids.contains(p.id); });
    at = std::min(at, list.size());
    list.insert(at, batch.size(), ProductModel{});
    std::copy(batch.cbegin(), batch.cend(), list.begin() + at);
    cache().putAt(at, batch);
    publishList(std::move(list));
}

void ProductNotifier::listImportedEdits(const QList<std::pair<ProductModel, bool>>& records)
{
    QList<std::pair<qsizetype, qsizetype>> at;
    for (qsizetype r = 0; r < records.size(); ++r)
        if (const qsizetype i = positionOf(records[r].first.id); i >= 0)
            at.append({i, r});
    if (at.isEmpty())
        return;
    QList<ProductModel> list = takeState().products;
    QHash<QString, ProductModel> shown;
    for (const auto& [i, r] : at) {
        const auto& [after, stockMoved] = records[r];
        ProductModel& p = list[i];
        // Without a movement of the import's own the stock is the list's: a sale may have moved it.
        const double stock = stockMoved ? after.stockQuantity : p.stockQuantity;
        p = after;
        p.stockQuantity = stock;
        shown.insert(p.id, p);
    }
    cache().replaceWhereCached(shown);
    publishList(std::move(list), ListChange::inPlace);
}

} // namespace tv
