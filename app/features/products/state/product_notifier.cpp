/*
 * Serves products from layers: the published list, products held after a read by id, this device's
 * own written copies, and the local file behind them. A full load reads the file, lays this
 * device's writes and stock movements over it and publishes; when online it then merges the
 * backend's answer into the file and reads that again. Until a full load is first asked for, pulls
 * and mirror changes read only the products already known here. One counter orders writes against
 * reads under way, another tells whether the position index fits the list. After a wait the
 * coroutines test the context and the store before using either.
 */
#include "product_notifier.h"

#include "product_write_cache.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/documents/report_background.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/remote_merge.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/offline/sync_queue.h"
#include "core/offline/table_description.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/offline/worker_read.h"
#include "core/sync/pull_points.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/release_on_pool.h"
#include "features/products/data/product_completion.h"
#include "features/products/data/product_meta_mirror.h"
#include "features/products/data/product_pictures.h"
#include "features/products/data/product_lookup.h"
#include "features/products/data/product_rows.h"
#include "features/products/models/variation_stock.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>


namespace tv {

namespace {

// From this many products on, a list no longer needed is freed on a pool thread, so the thread
// that replaced it is not held up by the destructors.
constexpr qsizetype kReleaseElsewhereFrom = 2000;

RecordTable productTable()
{
    return {.name = ProductNotifier::kTable,
            .noun = QStringLiteral("product"),
            .newFirst = true,
            .notSaved = ProductNotifier::kNotSaved};
}

} // namespace

namespace {

QCoro::Task<> syncPictures(AppContext& context, QString business)
{
    // Started detached, with nobody waiting for the result, so a failure has to end here as a
    // notice.
    try {
        co_await product_pictures::syncWithCloud(context, business);
    } catch (...) {
        notice(QStringLiteral("ProductImageStorage background sync notice: "), error_hooks::currentExceptionText());
    }
}

} // namespace

ProductNotifier::ProductNotifier(AppContext& context, QObject* parent) : RecordStore(context, productTable(), parent)
{
    m_decoding = new QThreadPool(this);
    // One thread, so decodes run one after another. The pool is this store's child, and a
    // QThreadPool waits for its running work when it is destroyed.
    m_decoding->setMaxThreadCount(1);
    // Copies written on this device can be shown at once, before anything is read from the file.
    if (!cache().isEmpty())
        publishList(cache().copies());
    // A big shop holds a hundred thousand products: none is read until a screen asks.
    startDetached(findBusiness());
    followPulls();
    // Extended product data lives in the mirror, so a change of that domain, or of everything,
    // makes the products shown here out of date.
    connect(&context.service<RetailCloudMirror>(), &RetailCloudMirror::changes, this, [this](const QString& domain) {
        if (domain == ProductMetaMirror::kDomain || domain == RetailCloudMirror::kAll)
            startDetached(reload());
    });
}

QCoro::Task<> ProductNotifier::findBusiness()
{
    QPointer<ProductNotifier> self(this);
    const ContextAlive alive = ContextAlive::of(context());
    try {
        QCoro::Task<QString> finding = context().service<BusinessService>().getActiveBusinessId();
        const QString business = co_await finding;
        alive.check();
        // Nothing to do when the business is the one already known, so finding it again on each
        // reload does not start another picture sync.
        if (!self || business.isEmpty() || business == m_business)
            co_return;
        m_business = business;
        // Pictures other counters gave their products come down as a load of the list brings them.
        if (!m_listAsked)
            startDetached(syncPictures(context(), business));
    } catch (...) {
        notice(QStringLiteral("Error finding the products' business: "), error_hooks::currentExceptionText());
    }
}

// Gives the caller the whole catalogue as a load would show it, but publishes nothing and does not
// mark the list as asked for.
QCoro::Task<QList<ProductModel>> ProductNotifier::readCatalogue()
{
    QPointer<ProductNotifier> self(this);
    const ContextAlive alive = ContextAlive::of(context());
    // Taken before the first wait, so a stock movement booked at any time during the reads below
    // counts as newer than the file's rows.
    const quint64 startedAt = m_writeGeneration;
    QCoro::Task<QString> finding = context().service<BusinessService>().getActiveBusinessId();
    const QString business = co_await finding;
    alive.check();
    if (!self || business.isEmpty())
        co_return {};
    QCoro::Task<QJsonObject> metaLoading = ProductMetaMirror::getAllProductMeta(context().service<RetailCloudMirror>(), business, false);
    QJsonObject meta = co_await metaLoading;
    alive.check();
    if (!self)
        co_return {};
    ++m_wholeReads;
    QCoro::Task<product_rows::LocalRead> reading =
        product_rows::readLocal(context(), business, std::move(meta), product_pictures::knownOf(context(), business));
    product_rows::LocalRead read = co_await reading;
    alive.check();
    if (!self)
        co_return {};
    product_pictures::rememberAll(context(), business, read.learnedPictures);
    // The positions belong to the order as read. The overlay may put products in front, and this
    // list is not published, so they are of no use here.
    releaseOnPool(std::move(read.positions));
    co_return overlaid(std::move(read.products), startedAt);
}

QCoro::Task<> ProductNotifier::reload()
{
    // A list once asked for is loaded whole again; otherwise only the business is looked up and
    // the known products are read.
    if (m_listAsked) {
        co_await loadProducts();
        co_return;
    }
    QPointer<ProductNotifier> self(this);
    const ContextAlive alive = ContextAlive::of(context());
    try {
        co_await findBusiness();
        alive.check();
        if (!self)
            co_return;
        QCoro::Task<> rereading = rereadKnown();
        co_await rereading;
    } catch (...) {
        notice(QStringLiteral("Error reading products again: "), error_hooks::currentExceptionText());
    }
    // Sent after a failed read too, so that screens reading by page or id ask the file themselves.
    if (self)
        emit changed();
}

ProductNotifier::~ProductNotifier() = default;

ProductWriteCache& ProductNotifier::cache()
{
    // The copies belong to the context and not to this store, so a newly made store finds them and
    // can publish them.
    return context().service<ProductWriteCache>();
}

void ProductNotifier::publishList(QList<ProductModel> list, ListChange change)
{
    // An index built for the current list still fits a new one of the same length whose products
    // keep their places. With generation 7 and 500 products, an in-place change carries the index
    // over to generation 8. A caller that moves products must say reordered, since the length
    // alone would not show it.
    const bool positionsFit = change != ListChange::reordered && m_positionsAt == m_listGeneration && m_positions.size() == list.size();
    ++m_listGeneration;
    if (positionsFit)
        m_positionsAt = m_listGeneration;
    // Held while the state moves on, so the replaced list ends here rather than inside setState.
    QList<ProductModel> previous = state().list();
    // Takes the place of the whole state, so flags set on the former one do not carry over by
    // themselves.
    setState(ProductsState::data(std::move(list)));
    if (previous.size() >= kReleaseElsewhereFrom)
        releaseOnPool(std::move(previous));
}

void ProductNotifier::replaceInList(const ProductModel& product)
{
    // A copy that detaches from the published list when the loop opens it for writing, so readers
    // of the old state see no half-made change. An id not listed publishes the same products
    // again.
    QList<ProductModel> list = state().list();
    for (ProductModel& p : list)
        if (p.id == product.id) {
            p = product;
            break;
        }
    publishList(std::move(list));
}

qsizetype ProductNotifier::positionOf(const QString& id) const
{
    const QList<ProductModel>& list = state().list();
    // The index is built on the first lookup after a list it does not fit, and later lookups reuse
    // it. A run of publishes with no lookup between them costs no rebuilding.
    if (m_positionsAt != m_listGeneration || m_positions.size() != list.size()) {
        m_positions = ProductPositions::of(list);
        m_positionsAt = m_listGeneration;
    }
    return m_positions.find(list, id);
}

// Memory first, then a read of the file on the calling thread. While the business is unknown the
// file read answers nothing, so only products in memory are found; a product waiting to be deleted
// is not taken from the file.
std::optional<ProductModel> ProductNotifier::productById(const QString& id) const
{
    if (std::optional<ProductModel> known = productInMemory(id))
        return known;
    return storedProduct(id, m_business, true);
}

std::optional<ProductModel> ProductNotifier::productInMemory(const QString& id) const
{
    // The published list goes before the held products, since an id can be in both.
    const qsizetype at = positionOf(id);
    if (at >= 0)
        return state().list().at(at);
    if (const auto held = m_held.constFind(id); held != m_held.cend())
        return held.value();
    return std::nullopt;
}

QCoro::Task<bool> ProductNotifier::hold(QStringList ids)
{
    // Leaves only ids that need a read: from "", a, a, b with b already listed, a single a
    // remains. True is answered only when the read brought at least one product.
    ids.removeIf([this](const QString& id) { return id.isEmpty() || positionOf(id) >= 0 || m_held.contains(id); });
    ids.removeDuplicates();
    if (ids.isEmpty())
        co_return false;
    QPointer<ProductNotifier> self(this);
    QCoro::Task<QList<ProductModel>> reading = readProducts(std::move(ids));
    const QList<ProductModel> read = co_await reading;
    if (!self || read.isEmpty())
        co_return false;
    // Only the screens that show these hear of them: nothing changed in the file.
    for (const ProductModel& p : read)
        emit productChanged(p);
    co_return true;
}

// Sends the product as it is known now, and nothing at all when neither memory nor the file has
// it.
void ProductNotifier::tellChanged(const QString& id)
{
    if (std::optional<ProductModel> product = productById(id))
        emit productChanged(*product);
}

QCoro::Task<QList<ProductModel>> ProductNotifier::readProducts(QStringList ids)
{
    // A failed read and one that found nothing look alike to this caller; whoever must tell them
    // apart uses tryReadProducts.
    QCoro::Task<std::optional<QList<ProductModel>>> reading = tryReadProducts(std::move(ids));
    std::optional<QList<ProductModel>> read = co_await reading;
    if (!read)
        co_return {};
    co_return std::move(*read);
}

// No value means the read failed, no business was found, or the business changed meanwhile. An
// empty list is a real answer: nothing was asked, or none of the ids exist.
QCoro::Task<std::optional<QList<ProductModel>>> ProductNotifier::tryReadProducts(QStringList ids)
{
    QPointer<ProductNotifier> self(this);
    const ContextAlive alive = ContextAlive::of(context());
    // Compared below with the stamps of writes and stock movements, so it has to be taken before
    // anything is awaited.
    const quint64 startedAt = m_writeGeneration;
    QString business = m_business;
    // The business may be needed before findBusiness has set it. The one found here serves this
    // read alone and is not kept in m_business.
    if (business.isEmpty()) {
        QCoro::Task<QString> finding = context().service<BusinessService>().getActiveBusinessId();
        business = co_await finding;
        alive.check();
        if (!self)
            co_return std::nullopt;
    }
    if (ids.isEmpty())
        co_return QList<ProductModel>{};
    if (business.isEmpty())
        co_return std::nullopt;
    QCoro::Task<QueryOutcome<QList<ProductModel>>> reading = worker_read::onWorker<QList<ProductModel>>(
        context(), QStringLiteral("Products by id"), QStringLiteral("The products could not be read"),
        [business, ids](SqliteConnection& c) { return product_rows::byIds(c, business, ids); });
    QueryOutcome<QList<ProductModel>> answer = co_await reading;
    alive.check();
    if (!self || !answer.ok())
        co_return std::nullopt;
    QCoro::Task<QList<ProductModel>> completing = product_completion::completed(context(), business, std::move(*answer.value));
    QList<ProductModel> read = co_await completing;
    alive.check();
    if (!self)
        co_return std::nullopt;
    // A business switched meanwhile answers nothing of the old one.
    if (!m_business.isEmpty() && m_business != business)
        co_return std::nullopt;
    // If the read began at generation 12, a product stamped 13 was written during it and the
    // store's own version is answered, while a stamp of 12 was there before the read. An id
    // without a stamp counts as 0 and passes.
    for (ProductModel& p : read) {
        // Written here after the read began: what this store wrote is newer than the row read.
        if (m_writtenAt.value(p.id) > startedAt || m_stockMovedAt.value(p.id) > startedAt) {
            if (std::optional<ProductModel> newer = productById(p.id))
                p = std::move(*newer);
            continue;
        }
        // Held from here on, so later lookups by id need no file read and pulls read the product
        // again.
        m_held.insert(p.id, p);
    }
    co_return read;
}

void ProductNotifier::holdWritten(const ProductModel& stored)
{
    // Raising the counter with each write is what lets a read already under way see that its row
    // is the older one.
    m_writtenAt.insert(stored.id, ++m_writeGeneration);
    // Only brings a held product up to date; one not held is not added.
    if (const auto held = m_held.find(stored.id); held != m_held.end())
        held.value() = stored;
}

std::optional<ProductModel> ProductNotifier::productListedOrHeld(const QString& id, const QString& businessId) const
{
    // This already tries the file under the store's own business, so the read below matters when
    // the caller names another one or the store knows none yet.
    if (std::optional<ProductModel> listed = productById(id))
        return listed;
    // A product the list has not read yet (another counter's, just pulled) is the file's; before
    // the store's first load it knows no business of its own, so a caller that knows it says it.
    return storedProduct(id, businessId.isEmpty() ? m_business : businessId, true);
}

std::optional<ProductModel> ProductNotifier::storedProduct(const QString& id, const QString& businessId, bool leaveDeleting) const
{
    // Both are needed: the row is looked up by its id within one business.
    if (id.isEmpty() || businessId.isEmpty())
        return std::nullopt;
    try {
        // The NULL test is needed because in SQL a comparison with NULL is not true: without it,
        // rows that have no sync status would be left out along with those being deleted.
        const QByteArray sql = leaveDeleting ? "SELECT * FROM products WHERE id = ? AND business_id = ? "
                                               "AND (_sync_status IS NULL OR _sync_status <> 'pending_delete') LIMIT 1"
                                             : "SELECT * FROM products WHERE id = ? AND business_id = ? LIMIT 1";
        const QList<QVariantMap> rows =
            context().service<OfflineDatabase>().connection().query(sql, {id, businessId}, {QStringLiteral("is_active")});
        if (rows.isEmpty())
            return std::nullopt;
        std::optional<ProductModel> product = readRow(rows.first(), nullptr);
        // Completed as a read of the list completes it: the meta in memory, the known picture.
        if (product) {
            // Takes the meta that is already in memory, since this method cannot wait for a load
            // of it.
            const QJsonValue own = ProductMetaMirror::cachedProductMeta(context().service<RetailCloudMirror>(), businessId).value(id);
            if (own.isObject())
                *product = product->mergeExtendedMeta(own.toObject());
            QHash<QString, QString> learned;
            product_pictures::complete(*product, product_pictures::knownOf(context(), businessId), learned);
        }
        return product;
    } catch (...) {
        notice(QStringLiteral("Error reading a product: "), error_hooks::currentExceptionText());
    }
    return std::nullopt;
}

namespace {

// The variations of `record` at the stock `stockFrom` holds of them.
std::optional<QString> stockOfVariations(const std::optional<QString>& record, const std::optional<QString>& stockFrom)
{
    // With either side missing there is nothing to settle, and the record keeps its own
    // variations.
    if (!record || !stockFrom)
        return record;
    return variation_stock::settled(*record, *stockFrom, {});
}

} // namespace

// Lays over the loaded products what this device knows better: first its written copies, apart
// from their stock, then the stock of products moved while the load ran.
QList<ProductModel> ProductNotifier::overlaid(QList<ProductModel> loaded, quint64 loadStartedAt) const
{
    const QList<ProductModel>& copies = context().service<ProductWriteCache>().copies();
    if (!copies.isEmpty()) {
        QHash<QString, qsizetype> at;
        // Runs backwards so that the first of two equal ids wins: for an id at 2 and 5, the later
        // insert of 2 replaces 5. The index is signed, so an empty list starts at -1 and ends at
        // once.
        for (qsizetype i = loaded.size() - 1; i >= 0; --i)
            at.insert(loaded[i].id, i);
        QList<ProductModel> missing;
        for (const ProductModel& copy : copies) {
            const auto found = at.constFind(copy.id);
            if (found == at.cend()) {
                // Collected apart, because putting products into the loaded list here would shift
                // the positions just noted. Each goes to the front, so missing copies A, B come
                // out as B, A ahead of the loaded products.
                missing.prepend(copy);
                continue;
            }
            // The stock is the file's: other counters' movements reach it, never this copy. So is
            // the stock of its variations.
            ProductModel& target = loaded[found.value()];
            // Both are saved before the assignment, which overwrites the whole product with the
            // copy.
            const double stock = target.stockQuantity;
            const std::optional<QString> variations = target.variationsJson;
            target = copy;
            target.stockQuantity = stock;
            target.variationsJson = stockOfVariations(copy.variationsJson, variations);
        }
        if (!missing.isEmpty())
            loaded = missing + loaded;
    }
    // A movement booked while the load read the file is newer than what it read.
    for (auto it = m_stockMovedAt.cbegin(); it != m_stockMovedAt.cend(); ++it) {
        // For a load begun at 20, a movement stamped 20 was booked before it started and is left
        // alone; one stamped 21 is laid over.
        if (it.value() <= loadStartedAt)
            continue;
        // The list being built is not published yet, so this still finds the product with the
        // movement applied.
        const auto published = productById(it.key());
        if (!published)
            continue;
        for (ProductModel& p : loaded)
            if (p.id == it.key()) {
                p.stockQuantity = published->stockQuantity;
                p.variationsJson = stockOfVariations(p.variationsJson, published->variationsJson);
            }
    }
    return loaded;
}

QCoro::Task<> ProductNotifier::rereadKnown()
{
    // Without the whole list, what is published is only what was written here: it is read again
    // with the held products, since a pull may have moved their stock.
    QStringList ids = m_held.keys();
    // Once the whole list has been asked for, a full read brings its products up to date, and only
    // the held ones are left to read here.
    if (!m_listAsked)
        for (const ProductModel& p : state().list())
            ids.append(p.id);
    ids.removeDuplicates();
    if (ids.isEmpty())
        co_return;
    QPointer<ProductNotifier> self(this);
    QCoro::Task<QList<ProductModel>> reading = readProducts(std::move(ids));
    const QList<ProductModel> read = co_await reading;
    if (!self || read.isEmpty())
        co_return;
    if (!m_listAsked) {
        // Taken again after the wait, not before it. The positions below are looked up in the same
        // published list, so they fit this copy.
        QList<ProductModel> list = state().list();
        bool moved = false;
        // As a load lays this device's writes over the file: the stock is the file's.
        for (const ProductModel& p : read)
            if (const qsizetype at = positionOf(p.id); at >= 0) {
                list[at].stockQuantity = p.stockQuantity;
                list[at].variationsJson = stockOfVariations(list[at].variationsJson, p.variationsJson);
                moved = true;
            }
        // Only stock changed and no product moved, so the position index is carried over.
        if (moved)
            publishList(std::move(list), ListChange::inPlace);
    }
    // Told for all products read, held or listed, so a screen that shows a single product hears of
    // it as well.
    for (const ProductModel& p : read)
        emit productChanged(p);
}

// Publishes up to twice: the file's products as soon as they are read, then the file again once
// the backend's answer has been merged. Both times the overlay measures from the same starting
// generation.
QCoro::Task<> ProductNotifier::loadProducts()
{
    QPointer<ProductNotifier> self(this);
    const ContextAlive alive = ContextAlive::of(context());
    const quint64 startedAt = m_writeGeneration;
    // Set before the first wait, so a pull or reload that arrives meanwhile already takes the path
    // for the whole list.
    m_listAsked = true;
    try {
        const QString business = co_await context().service<BusinessService>().getActiveBusinessId();
        alive.check();
        if (!self)
            co_return;
        m_business = business;
        // Not waited for: the list can be published before the pictures have arrived.
        if (!business.isEmpty())
            startDetached(syncPictures(context(), business));
        QJsonObject meta;
        if (!business.isEmpty())
            meta = co_await ProductMetaMirror::getAllProductMeta(context().service<RetailCloudMirror>(), business, false);
        alive.check();
        if (!self)
            co_return;

        // A try of its own, so that a failed file read still lets the backend be asked below.
        try {
            co_await publishLocal(business, meta, startedAt);
            alive.check();
            if (!self)
                co_return;
        } catch (...) {
            notice(QStringLiteral("Error reading local products: "), error_hooks::currentExceptionText());
            // A list already shown stays as it was read; a first one holds only this device's writes.
            if (self)
                publishFailedLoad(state().loading ? cache().copies() : state().list());
        }
        if (self && !business.isEmpty() && context().service<ConnectivityService>().isOnline() &&
            context().service<BackendClient>().isConfigured())
            co_await remotePass(business, startedAt);
    } catch (...) {
        notice(QStringLiteral("loadProducts error: "), error_hooks::currentExceptionText());
        // Only while no list has been shown yet; after a successful local read the published list
        // stays.
        if (self && state().loading)
            publishFailedLoad(cache().copies());
    }
    // Whatever happened above, a load must not leave the state loading, so an empty list ends it.
    if (self && state().loading)
        publishList({});
}

QCoro::Task<> ProductNotifier::publishLocal(QString business, QJsonObject meta, quint64 startedAt)
{
    QPointer<ProductNotifier> self(this);
    const ContextAlive alive = ContextAlive::of(context());
    QHash<QString, QString> pictures = product_pictures::knownOf(context(), business);
    ++m_wholeReads;
    // The file is read with the meta and the known pictures at hand, so its products come back
    // completed.
    product_rows::LocalRead read = co_await product_rows::readLocal(context(), business, meta, std::move(pictures));
    alive.check();
    if (!self)
        co_return;
    product_pictures::rememberAll(context(), business, read.learnedPictures);
    // Without writes of this device to lay over, the list keeps the order the positions were
    // found in.
    const bool asRead = cache().isEmpty();
    // Moves the products out of the read; adoptPositions below needs only the positions left in
    // it. The order counts too, as they are stamped with the generation this publish sets.
    publishList(overlaid(std::move(read.products), startedAt));
    if (asRead)
        adoptPositions(std::move(read));
}

void ProductNotifier::followPulls()
{
    // Another counter's sale moves the stock on the server, whose product row the sync engine
    // pulls into the file: the list shows it once it is stored, not at the next full load.
    connect(&context().service<SyncEngine>(), &SyncEngine::rowsPulled, this, [this](const QString& businessId, const QStringList& tables) {
        // Pulls of other tables, or of a business the engine is not watching, say nothing about
        // the products shown here.
        if (tables.contains(kTable) && businessId == context().service<SyncEngine>().watchedBusiness())
            startDetached(readPulled());
    });
}

QCoro::Task<> ProductNotifier::readPulled()
{
    // One read at a time; rows pulled meanwhile are read by one more after it.
    if (std::exchange(m_readingPulled, true)) {
        // The loop already running sees this at its end and goes round once more, so three pulls
        // during one read cost a single further read.
        m_pulledAgain = true;
        co_return;
    }
    QPointer<ProductNotifier> self(this);
    const ContextAlive alive = ContextAlive::of(context());
    try {
        do {
            // Cleared before the reads, so a pull that arrives while they run sets it again and is
            // not lost.
            m_pulledAgain = false;
            const quint64 startedAt = m_writeGeneration;
            const QString business = co_await context().service<BusinessService>().getActiveBusinessId();
            alive.check();
            if (!self)
                co_return;
            if (business.isEmpty())
                break;
            m_business = business;
            // The rows just came from the backend: only the file is read, not the backend again;
            // and the whole list only when one was asked for.
            if (m_listAsked) {
                const QJsonObject meta = co_await ProductMetaMirror::getAllProductMeta(context().service<RetailCloudMirror>(), business, false);
                alive.check();
                if (!self)
                    co_return;
                co_await publishLocal(business, meta, startedAt);
                alive.check();
                if (!self)
                    co_return;
            }
            // Follows the full read as well: held products are kept apart from the list and would
            // otherwise stay as they were.
            QCoro::Task<> rereading = rereadKnown();
            co_await rereading;
            alive.check();
            if (!self)
                co_return;
            // Screens that read the file by page or id read again.
            if (!m_listAsked)
                emit changed();
        } while (m_pulledAgain);
    } catch (...) {
        notice(QStringLiteral("Error reading pulled products: "), error_hooks::currentExceptionText());
    }
    // Reached after an exception too; otherwise the flag would stay set and later pulls would only
    // be noted, never read. The early returns above need no reset, since the store is gone by
    // then.
    if (self)
        m_readingPulled = false;
}

void ProductNotifier::publishFailedLoad(QList<ProductModel> list)
{
    // Published before the flag is set, because publishing puts a fresh state in place and the
    // flag would be lost with the old one.
    publishList(std::move(list));
    ProductsState failed = state();
    failed.loadFailed = true;
    setState(std::move(failed));
}

// Asks the backend for products, merges the rows into the file and publishes what the file then
// holds. A failure ends in a notice and leaves the list already published from the file.
QCoro::Task<> ProductNotifier::remotePass(QString business, quint64 startedAt)
{
    QPointer<ProductNotifier> self(this);
    const ContextAlive alive = ContextAlive::of(context());
    try {
        auto& mirror = context().service<RetailCloudMirror>();
        // Only the products written on the backend since the last answer this file stored (a
        // stock movement stamps its product too), and those written here since (a sale's stock
        // the backend did not take stays here only): all of them when the file has none stored.
        // More than this many asked by id cost a longer address than all of them cost rows.
        constexpr int kAskedByIdAtMost = 100;
        auto& backend = context().service<BackendClient>();
        const QString askedAt = utcNowText();
        QCoro::Task<QString> pointAsked = pull_points::ask(backend, kRemoteLimit);
        // Asked before the rows are: a product changed between the two questions lies after this
        // point, so the next pass asks for it again instead of missing it.
        const QString point = co_await std::move(pointAsked);
        alive.check();
        if (!self)
            co_return;
        // Read on the worker: finding the rows written here since reads the business's products.
        struct Asking {
            std::optional<pull_points::Since> since;
            std::optional<QStringList> writtenHere;
        };
        QCoro::Task<QueryOutcome<Asking>> reading = worker_read::onWorker<Asking>(
            context(), QStringLiteral("Products asked since"), QStringLiteral("The products' last answer could not be read"),
            [business, point](SqliteConnection& c) {
                Asking asking{pull_points::since(c, kTable, business, point), std::nullopt};
                // When no list of rows written here comes back, the point is dropped with it. A
                // point therefore never goes without its list, which the query below relies on
                // when it opens writtenHere.
                if (asking.since && !(asking.writtenHere = pull_points::writtenHereSince(c, kTable, business, *asking.since, kAskedByIdAtMost)))
                    asking.since.reset();
                return asking;
            });
        const QueryOutcome<Asking> asked = co_await reading;
        alive.check();
        if (!self)
            co_return;
        // If the worker's read failed, both stay empty and all products are asked for.
        std::optional<pull_points::Since> since = asked.ok() ? asked.value->since : std::nullopt;
        const std::optional<QStringList> writtenHere = asked.ok() ? asked.value->writtenHere : std::nullopt;
        // The meta comes down while the rows do.
        QCoro::Task<QJsonObject> metaPull = ProductMetaMirror::getAllProductMeta(mirror, business, true);
        BackendQuery query = backend.from(kTable);
        query.select().eq(QStringLiteral("business_id"), business).order(QStringLiteral("name"), true).timeout(kRemoteLimit);
        // With a point and nothing written here, only the changed rows are asked for; with ids,
        // rows that meet either condition; without a point, no filter is added. A row stamped
        // exactly at the point is included.
        if (since && writtenHere->isEmpty())
            query.gte(QStringLiteral("changed_in"), since->point);
        else if (since)
            query.anyOf({BackendFilter::gte(QStringLiteral("changed_in"), since->point),
                         BackendFilter::in(QStringLiteral("id"), QVariantList(writtenHere->cbegin(), writtenHere->cend()))});
        const std::shared_ptr<const SentLog> sent = context().service<SyncEngine>().sentLog();
        // Taken before the request leaves and handed to the merge with the log, so changes sent
        // from then on can be told from earlier ones.
        const quint64 sentMark = sent->mark();
        QCoro::Task<BackendResult<QJsonArray>> request = query.execute();
        auto answer = co_await withTimeout(std::move(request), kRemoteLimit);
        // Waited for before the answer is judged, so the pulled meta has arrived even when the
        // rows have not.
        const QJsonObject meta = co_await std::move(metaPull);
        alive.check();
        if (!self)
            co_return;
        // No answer at all means the time ran out, while an answer that is not ok carries the
        // backend's own error. Both go to the catch below.
        if (!answer)
            throw std::runtime_error("the backend did not answer within 5 s");
        if (!answer->ok())
            throw std::runtime_error(answer->errorText().toStdString());
        debugLine(QStringLiteral("Products from the backend: %1%2")
                      .arg(answer->value ? answer->value->size() : 0)
                      .arg(since ? QStringLiteral(" (changed)") : QStringLiteral(" (all)")));

        // Tens of thousands of rows take longer to decode than a frame lasts: they become
        // records on the pool, and only the addresses learned are told to the store here. The
        // answer goes with the decoding, so it is freed on the pool too.
        auto decode = [answered = std::move(answer->value).value_or(QJsonArray()), meta, business,
                       known = product_pictures::knownOf(context(), business)]() {
            // Runs on the pool thread, so it works on values captured for it and reads nothing
            // from the store.
            return product_rows::decodeRemote(answered, meta, business, known);
        };
        product_rows::RemoteRead decoded = co_await runInBackground(m_decoding, std::move(decode));
        alive.check();
        if (!self)
            co_return;
        // A row that could not be decoded is reported and left out; the others go on.
        for (const QString& skipped : std::as_const(decoded.skipped))
            notice(QStringLiteral("Product remote row skipped: "), skipped);
        product_pictures::rememberAll(context(), business, decoded.learnedPictures);
        QList<ProductModel> remote = std::move(decoded.products);
        // The decoding gives two forms of the same answer: these rows go to the file, and the
        // records above are kept in case the file yields no products.
        QJsonArray normalised = std::move(decoded.normalised);
        // The merge rule of pulls: a local change not yet sent wins; stock settles by movements.
        const TableSpec& spec = TableSpecs::of(kTable);
        // The worker frees the rows: freeing 100,000 of them takes longer than a frame.
        RemoteRows rows = remoteRowsFor(context(), spec, std::move(normalised), business, false);
        // The point goes to the merge together with the rows it belongs to, since the next pass
        // asks only for what changed after it.
        rows.changePoint = point;
        rows.changeAskedAt = askedAt;
        rows.sent = sent;
        rows.sentMark = sentMark;
        const MergeOutcome merged = co_await DatabaseWorker::merge(context().service<OfflineDatabase>(), std::move(rows));
        alive.check();
        // Announced before the store is tested: the rows are in the file whether or not this store
        // still exists, and others in the context may show them.
        announcePulled(context(), merged);
        if (!self)
            co_return;

        QHash<QString, QString> pictures = product_pictures::knownOf(context(), business);
        ++m_wholeReads;
        // Read again instead of showing the answer directly, because the merge decides row by row
        // what the file keeps, and an answer of changed rows is not the whole list.
        product_rows::LocalRead read = co_await product_rows::readLocal(context(), business, meta, std::move(pictures));
        alive.check();
        if (!self)
            co_return;
        product_pictures::rememberAll(context(), business, read.learnedPictures);
        // Worked out before the products are moved away. An empty read does not count, since the
        // backend's records are then shown and the positions read would not describe them.
        const bool asRead = cache().isEmpty() && !read.products.isEmpty();
        if (read.products.isEmpty())
            read.products = std::move(remote);
        else if (remote.size() >= kReleaseElsewhereFrom)
            releaseOnPool(std::move(remote));
        publishList(overlaid(std::move(read.products), startedAt));
        if (asRead)
            adoptPositions(std::move(read));
    } catch (...) {
        notice(QStringLiteral("Product remote sync notice / timeout: "), error_hooks::currentExceptionText());
    }
}

void ProductNotifier::resetState()
{
    RecordStore::resetState();
    // The copies and stamps belong to the former business; left in place, the copies would be laid
    // over the next list that is loaded.
    cache().clear();
    m_stockMovedAt.clear();
    m_held.clear();
    m_writtenAt.clear();
    // Until a business is found again, scans answer nothing and reads by id ask the business
    // service.
    m_business.clear();
    // Published last, when the layers behind the list are already empty, so a listener that looks
    // a product up finds nothing of the old business.
    publishList({});
}

// Takes over the index made along with the read, which saves the first lookup from building it.
// Must follow the publish of that same read, in unchanged order.
void ProductNotifier::adoptPositions(product_rows::LocalRead read)
{
    // A different length means they do not fit; the next lookup then builds its own.
    if (read.positions.size() != state().list().size())
        return;
    // Swapped rather than assigned, so the old index leaves in read and is freed on the pool.
    std::swap(m_positions, read.positions);
    m_positionsAt = m_listGeneration;
    releaseOnPool(std::move(read.positions));
}

// Finds the code in the file but takes the product from memory when it is there, so a scan shows
// what the screen shows. No value stands for an unknown code as well as for a failed lookup.
std::optional<ScanMatch> ProductNotifier::resolveScannedCode(const QString& text)
{
    if (m_business.isEmpty())
        return std::nullopt;
    try {
        const std::optional<product_lookup::CodeHit> hit =
            product_lookup::byScan(context().service<OfflineDatabase>().connection(), m_business, text);
        if (!hit)
            return std::nullopt;
        std::optional<ProductModel> product = productListedOrHeld(hit->productId);
        if (!product)
            return std::nullopt;
        ScanMatch match{std::move(*product)};
        // The hit gives the variation's place among the stored variations, so it is looked up by
        // that place. A code of the product itself leaves the match without a variation.
        if (hit->variationAt)
            match.variation = match.product.variationStoredAt(*hit->variationAt);
        return match;
    } catch (...) {
        notice(QStringLiteral("Error looking a code up: "), error_hooks::currentExceptionText());
        return std::nullopt;
    }
}

QString ProductNotifier::generateBarcode(BarcodeSymbology symbology)
{
    const auto taken = [this](const QString& code) {
        // A code handed out but not yet saved with a product is not in the file, so it is
        // remembered here; two new products would otherwise be offered the same one.
        if (m_issuedCodes.contains(code))
            return true;
        if (m_business.isEmpty())
            return false;
        try {
            return product_lookup::isCodeTaken(context().service<OfflineDatabase>().connection(), m_business, code);
        } catch (...) {
            notice(QStringLiteral("Error looking a code up: "), error_hooks::currentExceptionText());
            return false;
        }
    };
    // The search starts from the current time in milliseconds and goes by the test above, which
    // covers the codes issued here and, once a business is known, those in the file.
    const QString code = ScanResolution::firstFreeCode(symbology, Clock::instance().now().toMSecsSinceEpoch(), taken);
    // An empty code means none was found, and is not remembered as issued.
    if (!code.isEmpty())
        m_issuedCodes.insert(code);
    return code;
}

ProductNotifier& productsProvider(ProviderScope& scope)
{
    return scope.get<ProductNotifier>([&scope] {
        // The scope belongs to its context; a test's second device has its own.
        auto* owner = qobject_cast<AppContext*>(scope.parent());
        // A scope whose parent is no context falls back to the current one.
        AppContext& context = owner ? *owner : AppContext::current();
        auto* store = new ProductNotifier(context);
        store->setRecycleBin(RecycleBinNotifier::copyWritesOf(scope));
        // After a reset the service loads through reload, which reads the whole list only if a
        // screen has asked for it.
        context.service<AppResetService>().registerStore(
            {.name = QStringLiteral("products"), .resetState = [store] { store->resetState(); }, .load = [store] { return store->reload(); }},
            store);
        return store;
    }, KeepAlive::yes);
}

ProductNotifier& productsProvider()
{
    return productsProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_product_notifier.cpp"
