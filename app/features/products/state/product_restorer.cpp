#include "product_restorer.h"

#include "core/utils/start_only.h"
#include "features/products/state/product_notifier.h"
#include "features/recycle_bin/models/bin_record.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

namespace tv {

namespace {

const QString kNotAdded = QStringLiteral("The product could not be added back.");

// The deleted product as it was (its units, category, tax, variations) when its record reads as
// one; else a new product's defaults. The six values below always come from the record.
ProductModel draftOf(const BinRecord& r)
{
    ProductModel p = ProductModel::fromJson(r.data()).value_or(ProductNotifier::draft());
    p.barcode = r.text({"barcode"});
    p.name = r.text({"name"}).value_or(QStringLiteral("Restored Product"));
    p.stockQuantity = r.number({"stock_quantity", "quantity"}).value_or(1);
    p.purchasePrice = Money::fromDouble(r.number({"purchase_price", "purchasePrice"}).value_or(0)).value_or(Money());
    p.sellingPrice = Money::fromDouble(r.number({"selling_price", "price"}).value_or(100)).value_or(Money());
    p.lowStockThreshold = r.number({"low_stock_limit", "low_stock_threshold"}).value_or(5);
    return p;
}

QCoro::Task<RecycleBinRestore> restoreProduct(AppContext& context, RecycleBinItem item)
{
    const BinRecord r(item.originalData);
    ProductNotifier& store = productsProvider(context.scope());
    QCoro::Task<bool> adding = store.addProduct(draftOf(r));
    if (co_await adding)
        co_return RecycleBinRestore::done();
    co_return RecycleBinRestore::failed(store.errorMessage().value_or(kNotAdded));
}

} // namespace

TV_START_ONLY void registerProductRestorer()
{
    RecycleBinRestorers::add(QStringLiteral("product"), &restoreProduct);
}

} // namespace tv
