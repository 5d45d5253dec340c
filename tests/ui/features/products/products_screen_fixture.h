#pragma once
// The fixture of the stock screens' tests: offline, the product store loaded, the screen closed
// and the language set back to English after each test, and products added as the owner adds them.
#include "core/utils/money.h"
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_book_page_notifier.h"
#include "features/products/state/stock_figures_notifier.h"
#include "features/products/state/stock_movement_page_notifier.h"
#include "features/products/state/stock_movements_notifier.h"
#include "l10n/locale_notifier.h"
#include "support/local_stock_movements.h"
#include "ui/features/screen_test.h"

#include <functional>
#include <memory>
#include <optional>

namespace tv::test {

template <typename Screen>
class ProductsScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        fakeConnectivity().set(false);
        ASSERT_TRUE(waitUntil([] { return productsProvider().canLookUp(); })) << "the store found no business";
    }
    void TearDown() override
    {
        screen.reset();
        settle();
        run(localeProvider().setLocale(QStringLiteral("en")));
        ScreenTest::TearDown();
    }

    // Whether the stock book's figures have been read from the file since the last change.
    static bool figuresRead()
    {
        return waitUntil([] { return stockFiguresProvider(AppContext::current().scope()).state().loaded(); });
    }

    // The list has answered what the screen asks now, and the screen shows it.
    static bool pageRead(const StockBookPageNotifier* page)
    {
        const bool read = page && waitUntil([page] { return page->state().loaded(); });
        settle();
        return read;
    }
    // A history read for what it is asked now (its product and search), and drawn.
    static bool pageRead(const StockMovementPageNotifier* page)
    {
        const bool read = page && waitUntil([page] {
            return page->state().loaded() && page->state().value && page->state().value->query == page->query();
        });
        settle();
        return read;
    }

    // The file's products out of reach of every read, and back: the stock figures' read fails.
    static void hideProductsTable(bool hidden)
    {
        AppContext::current().service<OfflineDatabase>().connection().exec(hidden ? "ALTER TABLE products RENAME TO products_hidden"
                                                                                 : "ALTER TABLE products_hidden RENAME TO products");
    }
    static bool figuresFailed()
    {
        return waitUntil([] {
            return stockFiguresProvider(AppContext::current().scope()).state().status == QueryState<StockFigures>::Status::error;
        });
    }

    // A new product of that name and stock, sold at Rs 250 and bought at Rs 200.
    static ProductModel draftOf(const char* name, double stock)
    {
        ProductModel draft = ProductNotifier::draft();
        draft.name = QString::fromUtf8(name);
        draft.stockQuantity = stock;
        draft.sellingPrice = Money::fromRupees(250);
        draft.purchasePrice = Money::fromRupees(200);
        return draft;
    }
    static std::optional<ProductModel> listed(const QString& name)
    {
        for (const ProductModel& p : productsProvider().state().products)
            if (p.name == name)
                return p;
        return std::nullopt;
    }
    static std::optional<ProductModel> listed(const char* name) { return listed(QString::fromUtf8(name)); }
    // The draft, changed by `more`, saved and read back from the store's list.
    static ProductModel addListed(const char* name, double stock, const std::function<void(ProductModel&)>& more = {})
    {
        ProductModel draft = draftOf(name, stock);
        if (more)
            more(draft);
        EXPECT_TRUE(run(productsProvider().addProduct(draft)));
        if (std::optional<ProductModel> p = listed(draft.name))
            return *p;
        ADD_FAILURE() << "not listed: " << name;
        return draft;
    }

    // A product written into the file by SQL alone, as a pull or another session leaves one: the
    // store's loaded list never holds it, so a screen that shows it read the file. `more` gives
    // further columns by their names.
    static void fileOnly(const QByteArray& id, const QByteArray& name, const QVariantMap& more = {})
    {
        QVariantMap columns = more;
        columns.insert(QStringLiteral("id"), QString::fromUtf8(id));
        columns.insert(QStringLiteral("business_id"), run(BusinessService::instance().getActiveBusinessId()));
        columns.insert(QStringLiteral("name"), QString::fromUtf8(name));
        QByteArrayList names, marks;
        QVariantList values;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << it.key().toUtf8();
            marks << "?";
            values << it.value();
        }
        AppContext::current().service<OfflineDatabase>().connection().run(
            "INSERT INTO products (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")", values);
        ASSERT_FALSE(listed(QString::fromUtf8(name))) << name.constData() << " is in the file only";
    }

    // A product with its low-stock threshold.
    static ProductModel add(const char* name, double stock, double threshold, const std::function<void(ProductModel&)>& more = {})
    {
        return addListed(name, stock, [&](ProductModel& p) {
            p.lowStockThreshold = threshold;
            if (more)
                more(p);
        });
    }
    // The product's movements after its opening stock, oldest first.
    static QList<StockMovement> bookedFor(const QString& productId)
    {
        QList<StockMovement> out;
        for (const StockMovement& m : storedMovements(productId))
            if (m.referenceType != StockReference::opening)
                out.prepend(m);
        return out;
    }

    std::unique_ptr<Screen> screen;
};

} // namespace tv::test
