#include "counter_scan.h"

#include "core/utils/async.h"
#include "core/widgets/barcode_scanner_sheet.h"
#include "core/widgets/snack_bar.h"
#include "features/pos/services/counter_scan_decision.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "features/products/state/product_notifier.h"
#include "l10n/translate.h"
#include "scanned_slip_launch.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

namespace tv {

using namespace std::chrono_literals;

namespace {

// This desktop has no vibration motor; the click is the system's beep.
void vibrate() {}
void clickSound()
{
    QApplication::beep();
}

CounterProductResolver storeResolver()
{
    return [](const QString& code) { return productsProvider().resolveScannedCode(code); };
}

} // namespace

void handleCounterScan(const QString& payload, const CounterScanHooks& hooks)
{
    QPointer<QWidget> screen(hooks.screen);
    CartNotifier& cart = cartProvider();
    const PosSettingsModel& settings = posSettingsProvider().state();
    const QList<InvoiceModel> bills = invoicesProvider().allInvoices();
    const CounterScanDecision d = decideCounterScan(payload, {storeResolver(), cart.state(), settings, bills});

    using Kind = CounterScanDecision::Kind;
    switch (d.kind) {
    case Kind::ignored:
        return;
    case Kind::stockLimit:
        vibrate();
        SnackBar::show(screen, stockLimitText(d.match->product.name, d.stockLeft), SnackKind::refused);
        return;
    case Kind::addProduct: {
        const ProductVariation* variation = d.match->variation ? &*d.match->variation : nullptr;
        cart.addProduct(d.match->product, d.quantity, variation);
        if (settings.enableSoundBeep) {
            vibrate();
            clickSound();
        }
        if (hooks.clearSearch)
            hooks.clearSearch();
        if (settings.autoFocusSearch && screen && screen->isVisible() && hooks.focusSearch)
            hooks.focusSearch();
        SnackBar::show(screen, translate(QStringLiteral("Added %1× %2")).arg(scanQuantityText(d.quantity), d.match->product.name),
                       SnackKind::success, 1100ms);
        return;
    }
    case Kind::notFound: {
        vibrate();
        const QString code = d.code;
        auto openAddItem = hooks.openAddItem;
        SnackBar::showWithAction(
            screen, translate(QStringLiteral("Barcode \"%1\" not found.")).arg(code), SnackKind::error,
            translate(QStringLiteral("Add Item")),
            [screen, openAddItem, code] {
                if (screen && openAddItem)
                    openAddItem(code);
            },
            3s);
        return;
    }
    case Kind::slip:
        if (hooks.clearSearch)
            hooks.clearSearch();
        startDetached(openScannedSlip(screen, d.bill, d.token, d.code, hooks.clearSearch));
        return;
    }
}

bool submitCounterSearch(const QString& text, const CounterScanHooks& hooks)
{
    const QList<InvoiceModel> bills = invoicesProvider().allInvoices();
    const CartState& basket = cartProvider().state();
    const PosSettingsModel& settings = posSettingsProvider().state();
    if (!counterSearchSubmitsAsScan(text, {storeResolver(), basket, settings, bills}))
        return false;
    handleCounterScan(text.trimmed(), hooks);
    return true;
}

void showCounterScannerSheet(const CounterScanHooks& hooks)
{
    BarcodeScannerOptions options;
    options.title = translate(QStringLiteral("POS Barcode Scanner"));
    options.subtitle = translate(QStringLiteral("Camera & USB HID Continuous Billing Mode (supports qty*barcode)"));
    options.continuousMode = true;
    options.onContinuousScan = [hooks](const QString& code) { handleCounterScan(code, hooks); };
    startDetached(showUniversalBarcodeScanner(hooks.screen, std::move(options)));
}

} // namespace tv
