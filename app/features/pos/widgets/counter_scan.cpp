#include "counter_scan.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/widgets/barcode_scanner_sheet.h"
#include "core/widgets/snack_bar.h"
#include "features/pos/services/bill_lookup.h"
#include "features/pos/services/counter_scan_decision.h"
#include "features/pos/state/cart_notifier.h"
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

// The bills of the book are asked for only by what a scan names, once no product matched.
const QList<InvoiceModel> kNoBills;

void showNotFound(QPointer<QWidget> screen, const QString& code, const CounterScanHooks& hooks)
{
    vibrate();
    auto openAddItem = hooks.openAddItem;
    SnackBar::showWithAction(
        screen, translate(QStringLiteral("Barcode \"%1\" not found.")).arg(code), SnackKind::error, translate(QStringLiteral("Add Item")),
        [screen, openAddItem, code] {
            if (screen && openAddItem)
                openAddItem(code);
        },
        3s);
}

// The bill the code names, looked up in the book: its slip's sheet, or "not found" when neither
// a bill nor a slip token came of it (and unknownToo asks for that).
QCoro::Task<> offerSlip(QPointer<QWidget> screen, std::optional<ReceiptQrParseResult> token, QString code, CounterScanHooks hooks,
                        bool unknownToo)
{
    QCoro::Task<std::optional<InvoiceModel>> finding = bill_lookup::forSlip(AppContext::current().scope(), code);
    std::optional<InvoiceModel> bill = co_await finding;
    if (!screen)
        co_return;
    if (!bill && !token) {
        if (unknownToo)
            showNotFound(screen, code, hooks);
        co_return;
    }
    if (hooks.clearSearch)
        hooks.clearSearch();
    QCoro::Task<> opening = openScannedSlip(screen, std::move(bill), std::move(token), code, hooks.clearSearch);
    co_await opening;
}

} // namespace

void handleCounterScan(const QString& payload, const CounterScanHooks& hooks)
{
    QPointer<QWidget> screen(hooks.screen);
    CartNotifier& cart = cartProvider();
    const PosSettingsModel& settings = posSettingsProvider().state();
    const CounterScanDecision d = decideCounterScan(payload, {storeResolver(), cart.state(), settings, kNoBills});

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
    case Kind::notFound:
    case Kind::slip:
        startDetached(offerSlip(screen, d.token, d.code, hooks, true));
        return;
    }
}

bool submitCounterSearch(const QString& text, const CounterScanHooks& hooks)
{
    const CartState& basket = cartProvider().state();
    const PosSettingsModel& settings = posSettingsProvider().state();
    if (counterSearchSubmitsAsScan(text, {storeResolver(), basket, settings, kNoBills})) {
        handleCounterScan(text.trimmed(), hooks);
        return true;
    }
    // A bill numbered like no code ("1234" written by hand) still opens its slip once found; the
    // text filters the products meanwhile, and stays so when no bill has it.
    const QString code = text.trimmed();
    if (!code.isEmpty())
        startDetached(offerSlip(QPointer<QWidget>(hooks.screen), std::nullopt, code, hooks, false));
    return false;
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
