#pragma once
// The product store of the active business: the only writer of products and of their stock, and
// the whole list for the few screens that ask for it; the counter's screens read the file by id,
// page or code through it, and hear of each product it stores. Stock changes are booked as movements; the
// stock figure is what the backend adds up from them, plus what this counter booked and has not
// sent yet, so counters that sell the same item while offline agree once they are back.
#include "features/products/models/product_model.h"
#include "features/products/models/stock_movement.h"
#include "features/products/models/stock_movement_request.h"
#include "features/products/data/product_lookup.h"
#include "features/products/data/product_rows.h"
#include "features/products/services/scan_resolution.h"
#include "features/products/state/products_state.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

#include "core/providers/record_store.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QJsonObject>

#include <chrono>
#include <functional>

class QThreadPool;
#include <optional>

namespace tv {

class AppContext;
class ProviderScope;
class ProductWriteCache;

class ProductNotifier : public RecordStore<ProductModel, ProductsState> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("products");
    // Said when this PC did not keep the change; the details go to the log.
    static inline const QString kNotSaved = QStringLiteral("The item could not be saved on this PC. Please try again.");
    static inline const QString kMovementsTable = QStringLiteral("stock_movements");
    static constexpr double kDefaultLowStockLimit = 5;
    static constexpr std::chrono::seconds kRemoteLimit{5};

    // Reads none of the catalogue: it only finds its business. The whole list is read when a screen
    // asks for it (loadProducts); the counter's readers ask the file by id, page or code.
    explicit ProductNotifier(AppContext& context, QObject* parent = nullptr);
    ~ProductNotifier() override;

    // The whole catalogue: local rows first, then, when online, the backend's; never fails to its
    // caller. From then on a change of the product meta, a pull or a reset reads the list again.
    QCoro::Task<> loadProducts();
    QCoro::Task<> load() override { return loadProducts(); }
    // The whole catalogue as the file holds it with this device's writes laid over, read on the
    // database worker for a screen that shows every product (a report, a picker of all of them):
    // the store keeps none of it. Throws when the file cannot be read.
    QCoro::Task<QList<ProductModel>> readCatalogue();
    // After a reset or a change of the meta: the list again when one was asked for, else only the
    // business and the products held, and the followers are told to read again.
    QCoro::Task<> reload();
    // Finds the active business, so the reads by id, code and page can answer.
    QCoro::Task<> findBusiness();
    // Whether a screen asked for the whole list since the store was made.
    bool listAsked() const { return m_listAsked; }
    // How often the whole catalogue was read from the file (the list's loads and readCatalogue).
    int wholeReads() const { return m_wholeReads; }
    // An empty list; the cached writes are forgotten (business switch, sign-out).
    void resetState() override;

    // A new product's fields as the editor starts them: a low-stock limit of 5.
    static ProductModel draft();
    // The draft's id, business and times are the store's; its stock is the opening stock, booked
    // as an opening movement unless it is a service. false when refused or not stored.
    QCoro::Task<bool> addProduct(ProductModel draft);
    // The edit's fields replace the stored ones; the counter category is never changed here. A
    // changed stock is booked as an exact count. false when refused, unknown or not stored.
    QCoro::Task<bool> updateProduct(QString productId, ProductEdit edit, bool clearImage = false);
    QCoro::Task<bool> deleteProduct(QString productId);
    // The records as edited; answers how many were stored. A changed stock books a movement.
    QCoro::Task<int> bulkUpdateProducts(QList<ProductModel> records);

    // An import: new products (with their opening movements; a missing barcode is generated) and
    // edits of listed products (a changed stock booked as a "bulk_update" movement to the new
    // figure), written in batches of one transaction each with a turn of the event loop between
    // them, so a file of thousands of rows neither freezes the screens nor waits on thousands of
    // single writes; each stored batch is listed as it lands, and the product meta is saved once at
    // the end. progress hears (written, total).
    struct ImportOutcome {
        int added = 0;
        int updated = 0;
        // Not written: the device may not add (or edit), or the product left the list.
        int refused = 0;
        // Not stored on this PC.
        int failed = 0;
    };
    using ImportEdit = std::pair<QString, ProductEdit>;
    QCoro::Task<ImportOutcome> importProducts(QList<ProductModel> added, QList<ImportEdit> edits,
                                              std::function<void(int, int)> progress = {});
    static constexpr int kImportBatch = 500;

    // Books the movement and moves the stock with it; false when the device may not add and
    // edit, the product is not in the list, or the movement was not stored.
    QCoro::Task<bool> addStockMovement(StockMovementRequest request);
    // Moves the stock by a signed quantity (in sale units), booked as a manual movement; needs
    // the edit right only.
    QCoro::Task<bool> adjustStock(QString productId, double signedQuantity);
    // Books the difference to a counted stock; true at once when there is none.
    QCoro::Task<bool> setExactStock(QString productId, QString notes, StockReason reason, double countedStock);

    // What a booking does with a product neither listed, held nor in the file: `fail` refuses the
    // whole action (throws AlongsideRefused with kProductGone, so nothing of it is stored); `skip`
    // leaves the movement out (logged), for goods given back or taken again of a product deleted
    // since, and for bills whose lines keep their own record of what was sold.
    enum class MissingProduct { fail, skip };
    static inline const QString kProductGone =
        QStringLiteral("An item's product is no longer in the list: remove its line and save again.");

    // The movements as another store's action writes them in its own transaction (an entry and
    // its goods): each with the stock figure it moves; the published stock moves once all of it
    // is stored.
    // Products in givenBackOnly are only given back by this action (an edit took their lines
    // out): one deleted since is left out under `fail` too, so the edit can still be saved.
    WritesAlongside bookingsOf(QList<StockMovementRequest> requests, MissingProduct missing = MissingProduct::fail,
                               QSet<QString> givenBackOnly = {});

    // Why the last add, edit or delete did not happen.
    std::optional<QString> errorMessage() const { return lastError(); }

    // The listed product, else the one a read by id holds, else the file's row of it (one row by
    // its key, completed as the list is): none for a product waiting for deletion.
    std::optional<ProductModel> productById(const QString& id) const;
    // The listed or held product only: no read of the file.
    std::optional<ProductModel> productInMemory(const QString& id) const;
    // Reads on the database worker those of the ids neither listed nor held, and holds them (see
    // readProducts); tells each one read as productChanged. false when none was read.
    QCoro::Task<bool> hold(QStringList ids);
    // The products of those ids as the file holds them, read on the database worker in one
    // statement and completed as the list is, in the order asked. Each is held from then on, so
    // productById answers it; a held one follows this store's writes and is read again when
    // products are pulled. Ids the file does not hold are left out; none when the read failed.
    QCoro::Task<QList<ProductModel>> readProducts(QStringList ids);
    // As readProducts, telling a read that failed (none) from one that found none of the ids.
    QCoro::Task<std::optional<QList<ProductModel>>> tryReadProducts(QStringList ids);
    // The listed product, else the one the file holds for the business (the store's when none is
    // given: one the list has not read yet); none for a product waiting for deletion.
    std::optional<ProductModel> productListedOrHeld(const QString& id, const QString& businessId = {}) const;
    // The listed product, else the one this PC's file holds for the business (a catalogue still loading, or a
    // product another counter just added): what a stock movement moves. None when neither has it.
    std::optional<ProductModel> productListedOrStored(const QString& id, const QString& businessId) const;
    // Whether the store knows its business yet, and so can answer scans and searches from the file.
    bool canLookUp() const { return !m_business.isEmpty(); }
    // The business they look in; empty before the first load has found it.
    const QString& lookupBusiness() const { return m_business; }
    // The product (and variation) a scanned or typed code names; exact codes first.
    std::optional<ScanMatch> resolveScannedCode(const QString& text);
    // A new code in the symbology's format that no product of the business answers to yet.
    QString generateBarcode(BarcodeSymbology symbology = BarcodeSymbology::code128);

    // Where a deleted product's copy goes (the recycle bin), written in the delete's own
    // transaction; nothing is kept without one.
    using DeletedCopy = RecycleBinNotifier::NewItem;
    using RecycleBinSink = RecycleBinNotifier::CopyWrites;
    void setRecycleBin(RecycleBinSink keep) { m_recycleBin = std::move(keep); }
    // The recycle-bin entry of a product: "Inventory: <name>", "Stock: <stock> <unit> • Rs <price>".
    static DeletedCopy deletedCopyOf(const ProductModel& product);

signals:
    // One product as this store just stored or moved it (or as a pull brought it), for the screens
    // that show it without holding the list.
    void productChanged(const tv::ProductModel& product);
    void productRemoved(const QString& id);

protected:
    // The stored row with the meta that travels beside it in the cloud mirror.
    std::optional<ProductModel> readRow(const QVariantMap& stored, QString* error) const override;
    void publish(QList<ProductModel> list) override { publishList(std::move(list)); }
    // Written products are kept for the loads that follow (see ProductWriteCache).
    void placeNew(const ProductModel& stored) override;
    void placeEdited(const ProductModel& stored) override;

private:
    ProductWriteCache& cache();
    // The loaded list with this context's writes laid over it; a stock that moved here after the
    // load began is taken from the published list.
    QList<ProductModel> overlaid(QList<ProductModel> loaded, quint64 loadStartedAt) const;
    QCoro::Task<> remotePass(QString businessId, quint64 loadStartedAt);
    // Where the backend's answer is decoded: not a thread of the global pool, since the decode
    // waits there for its own ranges, and two decodes holding every pool thread would wait for good.
    QThreadPool* m_decoding = nullptr;
    // Reads the business's rows from the file and publishes them with this context's writes laid
    // over; throws when the file cannot be read.
    QCoro::Task<> publishLocal(QString businessId, QJsonObject meta, quint64 loadStartedAt);
    // Rows of products pulled from the backend are read from the file again.
    void followPulls();
    QCoro::Task<> readPulled();
    bool m_readingPulled = false;
    bool m_pulledAgain = false;
    // How a new list differs from the published one: in its order or members (the positions by
    // id are built again when asked), in fields of products left in place, or only in stock (the
    // positions still fit both).
    enum class ListChange { reordered, inPlace, stockOnly };
    void publishList(QList<ProductModel> list, ListChange change = ListChange::reordered);
    // The list as far as it is known, marked as not the stored inventory.
    void publishFailedLoad(QList<ProductModel> list);
    // The position of the product in the published list, or -1.
    qsizetype positionOf(const QString& id) const;
    // Moves a listed product's stock in place (false when it is not listed): the list is not
    // copied, and the positions go on fitting it.
    // With a variation, that variation's stock inside the product moves as well.
    bool moveListedStock(const QString& id, double change, const QDateTime& when, const std::optional<QString>& variationId = std::nullopt);
    // An import's stored batch into the published list and the write cache, with one publish:
    // new products at `at`, edits in place with the stock they booked.
    void listImportedNew(const QList<ProductModel>& batch, qsizetype at);
    void listImportedEdits(const QList<std::pair<ProductModel, bool>>& records);
    // The positions by id built off the GUI thread for the list just published.
    void adoptPositions(product_rows::LocalRead read);
    void replaceInList(const ProductModel& product);
    // Books the movement with the stock figure it moves in one transaction, and then moves the
    // published stock; the one path of every stock change of this store. false when nothing was
    // stored.
    QCoro::Task<bool> book(StockMovementRequest request, QString businessId);
    // The movement of a request into the unit, with its stock figure and the published stock's
    // move once stored; `pending` carries the changes the unit already holds per product. false
    // (logged) for a product the list does not hold.
    bool addBooking(LocalUnitOfWork& unit, const StockMovementRequest& request, const QString& businessId, QHash<QString, double>& pending);
    QCoro::Task<QString> businessForWrite();
    // The meta document of a product being written, until its own step has saved it.
    QHash<QString, QJsonObject> m_writtenMeta;

    RecycleBinSink m_recycleBin;
    // The file's row of the product in the business, completed as a load completes it;
    // leaveDeleting: none for a product waiting for deletion.
    std::optional<ProductModel> storedProduct(const QString& id, const QString& businessId, bool leaveDeleting) const;
    // The business of the last load: the scans and new codes look it up in the file.
    QString m_business;
    bool m_listAsked = false;
    int m_wholeReads = 0;
    // The product as productById finds it, told to its followers.
    void tellChanged(const QString& id);
    // The held products, and without the whole list the ones published, read again by id.
    QCoro::Task<> rereadKnown();
    // Codes given out in this run, so two new products of one millisecond differ.
    QSet<QString> m_issuedCodes;
    // Per product id its position in the published list, as of list generation m_positionsAt.
    mutable ProductPositions m_positions;
    mutable quint64 m_positionsAt = 0;
    quint64 m_listGeneration = 0;
    // Per product the write generation at which its stock last moved here.
    QHash<QString, quint64> m_stockMovedAt;
    // The records reads by id brought in, and per product the write generation of its last write
    // here: a read that began before it does not put back the older row.
    QHash<QString, ProductModel> m_held;
    QHash<QString, quint64> m_writtenAt;
    void holdWritten(const ProductModel& stored);
    // Moves a held product's stock as moveListedStock moves a listed one's.
    bool moveHeldStock(const QString& id, double change, const QDateTime& when, const std::optional<QString>& variationId);
    quint64 m_writeGeneration = 0;
};

ProductNotifier& productsProvider(ProviderScope& scope);
ProductNotifier& productsProvider();

} // namespace tv
