#pragma once
// The fixture of the counter basket's tests: offline, one shop active with its basket restored,
// products made as plain values (the basket prices a line from its own prices when the catalogue
// does not hold it), and the dialogs and sheets the basket opens found in the window.
#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/pos_holds_notifier.h"
#include "features/products/models/product_model.h"
#include "features/products/state/product_notifier.h"

#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/widgets/app_dialog.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QLabel>

namespace tv::test {

inline const QString kCartShopA = QStringLiteral("c0000000-0000-4000-8000-00000000c0a1");
inline const QString kCartShopB = QStringLiteral("c0000000-0000-4000-8000-00000000c0b2");

class CounterCartTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        fakeConnectivity().set(false);
        activate(kCartShopA);
    }
    void TearDown() override
    {
        host.reset();
        settle();
        run(localeProvider().setLocale(QStringLiteral("en")));
        ScreenTest::TearDown();
    }

    // The shop becomes the active one with its basket and held bills, as a business switch leaves
    // them, and its catalogue read: a catalogue landing later would reprice the basket's lines in
    // the middle of whatever the test watches.
    static void activate(const QString& businessId)
    {
        run(BusinessService::instance().setActiveBusinessId(businessId));
        run(AppResetService::instance().reloadAllAppData());
        run(cartProvider().restore());
        run(posHoldsProvider().loadHolds(false));
        ASSERT_TRUE(waitUntil([] { return productsProvider().canLookUp(); })) << "the store found no business";
    }

    static ProductModel product(const char* id, double price, const char* unit = "Pcs")
    {
        ProductModel p;
        p.id = QString::fromUtf8(id);
        p.name = QString::fromUtf8(id);
        p.name[0] = p.name[0].toUpper();
        p.sellingPrice = Money::fromDouble(price).value_or(Money{});
        p.saleUnit = QString::fromUtf8(unit);
        return p;
    }
    static CartNotifier& cart() { return cartProvider(); }
    static QString symbol() { return currencyProvider().state().symbol(); }

    // A window of the counter's size to hold what a test shows.
    QWidget& window(int width = 1366, int height = 768)
    {
        host = std::make_unique<QWidget>();
        host->resize(width, height);
        host->show();
        host->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
        return *host;
    }

    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return host ? host->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    QString text(const char* name) const
    {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    // The open dialog or sheet of that name, once it shows.
    template <typename T = QDialog>
    T* waitForDialog(const char* name)
    {
        T* found = nullptr;
        waitUntil([&] {
            found = find<T>(name);
            return found && found->isVisible();
        });
        return found;
    }

    std::unique_ptr<QWidget> host;
};

} // namespace tv::test
