/*
 * Fills the page registry and the hooks between features, then adapts the standard start-up steps
 * and hands them to runStartup. The ensureBinding step names the application and registers its
 * fonts and pages; the startRoot step puts the root view into the host window. When the caller
 * wants to hear of the first frame, a gate shared by the steps stands in front of their microtask
 * queue. From startRoot on it holds deferred work back until the window is laid out and the caller
 * told, or until the root view is destroyed.
 */
#include "app_main.h"

#include "core/app_context.h"
#include "core/utils/app_fonts.h"
#include "core/utils/start_only.h"
#include "core/utils/ui_text.h"
#include "core/widgets/error_view.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/router_view.h"
#include "features/auth/state/device_kickout_handler.h"
#include "features/auth/screens/lock_pages.h"
#include "features/auth/screens/pin_setup_pages.h"
#include "features/auth/screens/sign_in_pages.h"
#include "features/auth/screens/verification_pages.h"
#include "features/business/screens/business_pages.h"
#include "features/devices/screens/multi_device_sheet.h"
#include "features/onboarding/screens/onboarding_pages.h"
#include "features/shell/screens/shell_pages.h"
#include "features/shell/services/product_scan_catalog.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/splash/screens/splash_screen.h"
#include "features/voice_entry/screens/voice_entry_pages.h"
#include "features/entry_form/screens/entry_form_pages.h"
#include "features/cashbook/screens/cash_entry_detail_pages.h"
#include "features/ledger/screens/transaction_detail_pages.h"
#include "features/customers/screens/customer_pages.h"
#include "features/suppliers/screens/supplier_pages.h"
#include "features/customers/screens/customer_desk_pages.h"
#include "features/suppliers/screens/supplier_desk_pages.h"
#include "features/parties/screens/party_pages.h"
#include "features/customers/screens/customer_ledger_pages.h"
#include "features/suppliers/screens/supplier_ledger_pages.h"
#include "features/ledger/screens/all_transactions_pages.h"
#include "features/pos/widgets/scanned_slip_launch.h"
#include "features/products/screens/product_pages.h"
#include "features/bill_book/screens/bill_book_pages.h"
#include "features/pos/screens/pos_pages.h"
#include "features/tax_authority/screens/fbr_settings_screen.h"
#include "features/printer_studio/screens/printer_studio_screen.h"
#include "features/labels/screens/barcode_studio_screen.h"
#include "features/backup/screens/backup_screen.h"
#include "features/cashbook/screens/cash_book_screen.h"
#include "features/expenses/screens/expense_pages.h"
#include "features/vouchers/screens/voucher_pages.h"
#include "features/cashiers/screens/cashier_pages.h"
#include "features/staff/screens/staff_pages.h"
#include "features/installments/screens/installment_pages.h"
#include "features/partnerships/screens/partnership_pages.h"
#include "features/reports/screens/report_pages.h"
#include "features/analytics/screens/analytics_pages.h"
#include "features/more/screens/more_pages.h"
#include "features/admin/screens/admin_pages.h"
#include "features/notifications/screens/notification_pages.h"
#include "features/reminders/screens/reminder_pages.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"
#include "features/banks/screens/bank_detail_screen.h"
#include "features/money/screens/money_screen.h"
#include "features/dashboard/screens/dashboard_screen.h"
#include "features/dashboard/state/home_figures_notifier.h"
#include "features/dashboard/widgets/device_logged_out_dialog.h"
#include "l10n/translate.h"
#include "startup/books_preload.h"
#include "startup/widgets/lock_warmup.h"
#include "startup/startup_sequence.h"
#include "talvoro_app.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include <memory>
#include <utility>
#include <vector>

namespace tv {

TV_START_ONLY void registerPages()
{
    auto& pages = PageRegistry::instance();
    // Passed as a function rather than a finished string, so translate() runs when the note is
    // asked for and not at registration.
    pages.setPlaceholderNote([] { return translate(QStringLiteral("Coming Soon")); });
    setTextLookup([](const QString& text) { return translate(text); });
    // The splash takes no arguments and is created without a parent, so whoever calls this factory
    // has to give it an owner.
    pages.add(QStringLiteral("SplashScreen"), [](const QVariantMap&) { return new SplashScreen; });
    registerLockPages();
    registerPinSetupPages();
    registerSignInPages();
    registerVerificationPages();
    registerBusinessPages();
    registerOnboardingPages();
    registerVoiceEntryPages();
    registerEntryFormPages();
    registerTransactionDetailPages();
    registerCashEntryDetailPages();
    registerCustomerPages();
    registerCustomerLedgerPages();
    registerSupplierPages();
    registerPartyPages();
    registerSupplierLedgerPages();
    registerAllTransactionsPages();
    registerProductPages();
    registerPosPages();
    registerBillBookPages();
    registerTaxAuthorityPages();
    registerPrinterStudioPages();
    registerLabelStudioPages();
    registerBackupPages();
    registerDashboardPages();
    registerMoneyPages();
    registerCashBookPages();
    registerBankPages();
    registerExpensePages();
    registerVoucherPages();
    registerCashierPages();
    registerStaffPages();
    registerInstallmentPages();
    registerPartnershipPages();
    registerReportPages();
    registerAnalyticsPages();
    registerReminderPages();
    registerMorePages();
    registerAdminPages();
    registerNotificationPages();
    // The active window is looked up when the kickout arrives. It is null when none of the
    // application's windows has the focus, and the dialog function then receives a null parent.
    installDeviceKickoutHandler([](const QString& text) { showDeviceLoggedOutDialog(QApplication::activeWindow(), text); });
    registerShellPages();
    // After the customer and supplier pages: these wrap them for wide windows.
    registerCustomerDeskPages();
    registerSupplierDeskPages();
    ProductScanCatalog::install();
    installFrameSlipSheet();
    // The layout scaffold receives the opener as a callback; the widget it passes in becomes the
    // host of the sheet.
    DesktopLayoutScaffold::setMultiDeviceOpener([](QWidget* host) { openMultiDeviceSheet(host); });
}

QCoro::Task<> appMain(QWidget* window, std::function<void()> firstFrame)
{
    // The steps and the timer below run later, when the window may already be deleted. A QPointer
    // turns null then, where the raw pointer would dangle.
    QPointer<QWidget> host(window);
    StartupSteps steps = StartupSteps::standard();
    steps.ensureBinding = [] {
        QCoreApplication::setApplicationName(QStringLiteral("Talvoro"));
        registerAppFonts();
        registerPages();
    };
    steps.installErrorView = [] { RouterView::setErrorViewBuilder([] { return new ErrorView; }); };
    // Shared by the steps' copies. The host hears of the first frame once; until then the deferred
    // start is held back, so its work runs after the shown window has painted, not before.
    struct FirstFrameGate {
        // Emptied before it is called, so the host is told at most once; an empty one also keeps
        // startRoot from arming the gate.
        std::function<void()> tell;
        // True from startRoot until release(); only in that span does queued work go into the held
        // list.
        bool armed = false;
        std::vector<std::function<void()>> held;
        // The steps' own microtask queue, kept so that released work still takes its usual way; it
        // may be empty.
        std::function<void(std::function<void()>)> queue;
        // Passes the held work on in the order it came. Both the timer and the root's destruction
        // may call this: the second call finds the list empty and does nothing.
        void release()
        {
            // Lowered before the loop, so work that a deferred function queues in turn goes
            // straight on. Were it still held, nothing would release it later.
            armed = false;
            for (std::function<void()>& deferred : std::exchange(held, {})) {
                if (queue)
                    queue(std::move(deferred));
                else
                    deferred();
            }
        }
    };
    // A shared pointer, because copying a std::function copies its captures: every copy of the
    // steps must see the same flag and the same list.
    auto gate = std::make_shared<FirstFrameGate>();
    gate->tell = std::move(firstFrame);
    // Without a callback there is nothing to wait for, so the steps keep their own queue and the
    // gate stays open.
    if (gate->tell) {
        // Saved before the next statement replaces it. In the other order the gate would hold its
        // own wrapper and call itself without end.
        gate->queue = steps.queueMicrotask;
        steps.queueMicrotask = [gate](std::function<void()> deferred) {
            if (gate->armed) {
                gate->held.push_back(std::move(deferred));
            } else if (gate->queue) {
                gate->queue(std::move(deferred));
            } else {
                deferred();
            }
        };
    }
    steps.startRoot = [host, gate] {
        if (!host)
            throw std::runtime_error("the main window is gone");
        // A widget can have only one layout, so one that the host already has is reused instead of
        // adding a second.
        auto* layout = host->layout() ? host->layout() : new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* root = new TalvoroApp(host);
        layout->addWidget(root);
        // The root view built its first page above. A hidden window lays itself out only when
        // shown, so the layout runs here, a turn later, before the host is told; the root as the
        // timer's context means nothing is told once the window is gone.
        if (gate->tell && !gate->armed) {
            // Armed before this step returns, so work queued by the steps that follow is held. If
            // A and B are queued now, the timer lays out the window, tells the host, and then
            // passes on A and B in that order.
            gate->armed = true;
            // If the root dies before the timer fires, the timer's call is dropped with its
            // context and the held work would be stuck. This connection releases it instead; after
            // a normal release it has no effect.
            QObject::connect(root, &QObject::destroyed, [gate] { gate->release(); });
            QTimer::singleShot(0, root, [host, gate] {
                if (!host || !gate->tell) {
                    gate->release();
                    return;
                }
                // Places the children now instead of waiting for the event loop to deliver the
                // layout request.
                if (QLayout* hostLayout = host->layout())
                    hostLayout->activate();
                // Moved into a local first: the gate is already empty if the callback leads back
                // here, and the function stays alive while it runs.
                const std::function<void()> tell = std::exchange(gate->tell, {});
                tell();
                // Comes after the callback, so the deferred work cannot delay what the host does
                // on the first frame.
                gate->release();
            });
        }
        // The home's figures, one read of aggregates: the lock screen's PIN opens the home with them.
        preloadAfterFirstSignedInFrame(AppContext::current(), [](AppContext& context) {
            homeFiguresProvider(context.scope());
            // The roster too, so a counter's first sale already knows its cashier.
            cashierAllocationProvider(context.scope());
            warmHomeWhileLocked(context);
        });
    };
    co_await runStartup(std::move(steps));
}

} // namespace tv
