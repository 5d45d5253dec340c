#pragma once
// What each product sold on the active business's bills, net of returns, as the books hold it:
// read again whenever the file took a write the product store published (every sale, return and
// deleted bill moves stock) and when bills arrive from another counter. Nothing of the bill book is held in memory.
#include "features/products/data/product_sales_rows.h"

#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>

namespace tv {

class AppContext;
class ProviderScope;
class StockFileWatch;

struct ProductSalesState {
    // False until the first read is in, and after a read that failed.
    bool loaded = false;
    QHash<QString, ProductSale> sold{};
};

class ProductSalesNotifier : public StateNotifier<ProductSalesState> {
    Q_OBJECT
public:
    // Starts a read without waiting.
    explicit ProductSalesNotifier(AppContext& context, QObject* parent = nullptr);
    // Never fails to its caller: a read that fails is logged and publishes "not loaded".
    QCoro::Task<> reload();

private:
    // The changes of one pass of the event loop are read once.
    void reloadSoon();

    AppContext& m_context;
    StockFileWatch* m_fileWatch = nullptr;
    bool m_reloadQueued = false;
    // A read that a newer one overtook publishes nothing.
    quint64 m_asked = 0;
    quint64 m_published = 0;
};

ProductSalesNotifier& productSalesProvider(ProviderScope& scope);
ProductSalesNotifier& productSalesProvider();

} // namespace tv
