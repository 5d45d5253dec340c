/*
 * Shows one bill as a paper receipt and carries out what the user asks of it: storing, editing,
 * printing, downloading, sending it as text or moving on to a new bill. m_input holds the bill as
 * the route gave it, m_state its items and saved state; refresh() draws both, joined with shop,
 * customer and cashier data. Changes in the stores lead back to refresh(), directly or after a
 * numbered read. Whatever sends the bill out passes storeFirst(), which uses the one shared saver.
 * The actions are coroutines that may outlive the widget, so they test a QPointer after a wait
 * before touching members.
 */
#include "bill_preview_screen.h"

#include "features/bill_book/services/bill_sale_of_preview.h"
#include "features/bill_book/services/bill_whatsapp_text.h"
#include "features/bill_book/state/bill_save_once.h"
#include "features/bill_book/widgets/bill_preview_actions.h"
#include "features/bill_book/widgets/bill_preview_panel.h"
#include "features/bill_book/widgets/bill_preview_printer_dialog.h"
#include "features/bill_book/widgets/bill_preview_receipt.h"
#include "features/business/state/business_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/services/bill_lookup.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/state/pos_holds_notifier.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "features/pos/widgets/pos_dialog_launchers.h"
#include "features/printer/services/universal_receipt_renderer.h"
#include "features/printer/state/printer_studio_notifier.h"
#include "features/printer/widgets/universal_printer_guide_sheet.h"

#include "core/app_context.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/providers/provider_scope.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/print_or_preview.h"
#include "core/offline/connectivity_service.h"
#include "core/widgets/snack_bar.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <exception>

namespace tv {

namespace {

// Room around the paper strip.
constexpr int kPvPaperRoom = 12;

// Names the print job of both print paths: bill number 1042 gives "Bill_1042".
QString pvBillJobName(const QString& billNo)
{
    return QStringLiteral("Bill_") + billNo;
}

} // namespace

// m_state is opened from m_input, so m_input must be declared ahead of it in the class. The rest
// of the body keeps an order too: saver, widgets, signals, then the first drawing.
BillPreviewScreen::BillPreviewScreen(const QVariantMap& args, QWidget* parent)
    : QWidget(parent), m_input(BillPreviewInput::fromRoute(args)), m_state(BillPreviewState::opening(m_input))
{
    setObjectName("billPreviewScreen");
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);
    // The one saver of this bill: every action shares it, so the bill is stored once at most.
    m_saver = new BillSaveOnce(m_input, m_state, [this] { return saleToStore(); }, this);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // The bar's title asks billNo(), which reads m_saver, so the saver has to exist before the bar
    // is built.
    page->addWidget(buildAppBar());

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("billPreviewScroll");
    // The host follows the width of the view, and with the sideways scroll bar off the bill
    // scrolls only up and down.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* paperHost = new QWidget(scroll);
    paperHost->setObjectName("billPreviewPaperHost");
    auto* centring = new QHBoxLayout(paperHost);
    centring->setContentsMargins(kPvPaperRoom, kPvPaperRoom, kPvPaperRoom, kPvPaperRoom);
    m_receipt = new BillPreviewReceipt(paperHost);
    // With stretch 1 against 0 the receipt takes the width first; the two spacers share what is
    // left once it has reached its maximum width, which keeps it in the middle.
    centring->addStretch(0);
    centring->addWidget(m_receipt, 1, Qt::AlignTop);
    centring->addStretch(0);
    scroll->setWidget(paperHost);
    page->addWidget(scroll, 1);

    m_panel = new BillPreviewPanel(this);
    m_panel->setProperty("tvBottomBar", true);
    page->addWidget(m_panel);

    // The panel only reports clicks. Each action is a coroutine started detached, so the slot
    // returns at once and nobody waits for the result; the actions report their own failures.
    connect(m_panel, &BillPreviewPanel::guideRequested, this, [this] { startDetached(openPrinterGuide()); });
    connect(m_panel, &BillPreviewPanel::configureRequested, this,
            [] { startDetached(routerProvider().push(QStringLiteral("/printer-studio"))); });
    connect(m_panel, &BillPreviewPanel::printerLineClicked, this, [this] { startDetached(selectPrinter()); });
    connect(m_panel, &BillPreviewPanel::editRequested, this, [this] { startDetached(editBill()); });
    connect(m_panel, &BillPreviewPanel::whatsAppRequested, this, [this] { startDetached(shareOnWhatsApp()); });
    connect(m_panel, &BillPreviewPanel::downloadRequested, this, [this] { startDetached(downloadBill()); });
    connect(m_panel, &BillPreviewPanel::printRequested, this, [this] { startDetached(printBill()); });
    connect(m_panel, &BillPreviewPanel::doneRequested, this, [this] { startDetached(done()); });
    connect(m_panel, &BillPreviewPanel::newBillRequested, this, [this] { startDetached(createNewBill()); });
    connect(m_saver, &BillSaveOnce::savingChanged, this, &BillPreviewScreen::showSaving);
    // The store may give a taken number afresh: the screen shows the number the bill got.
    connect(m_saver, &BillSaveOnce::saved, this, &BillPreviewScreen::scheduleRefresh);
    // Whichever action stored the bill, the cashier learns that its sale waits for the books, and
    // the receipt carries what the tax authority answered at the save.
    connect(m_saver, &BillSaveOnce::saved, this, [this] {
        // scheduleRefresh, connected to the same signal above, only queues its drawing, so the tax
        // fields copied here are in m_input by the time the receipt is drawn. Of the two messages
        // below, the one about the books comes first and hides a report notice.
        takeTaxAnswer();
        if (m_saver->notInBooks())
            SnackBar::show(this, translate(InvoiceNotifier::kNotInBooksYet), SnackKind::warning, std::chrono::seconds(8));
        else if (const SavedBillReport& report = m_saver->report(); !report.notice.isEmpty())
            SnackBar::show(this, report.notice, report.isError ? SnackKind::error : SnackKind::warning, std::chrono::seconds(6));
    });

    // The selector names the host by its object name, so the background does not spread to the
    // receipt inside it. The colour is read on each call, which lets a theme change repaint it.
    const auto paperRoom = [paperHost] {
        paperHost->setStyleSheet(
            QStringLiteral("#billPreviewPaperHost { background: %1; }").arg(KitTheme::rgba(KitTheme::colors().background, 1.0)));
    };
    KitTheme::follow(this, paperRoom);
    paperRoom();
    // From here the receipt, panel and title exist, which refresh() needs. The first drawing uses
    // whatever shop data m_shop starts with; reloadShop() draws again when the real data has been
    // read.
    connectStores();
    refresh();
    reloadShop();
    // The printer list is read once the first frame is up.
    QTimer::singleShot(0, this, [this] { startDetached(loadPrinters()); });
}

BillPreviewScreen::~BillPreviewScreen() = default;

QWidget* BillPreviewScreen::buildAppBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("billPreviewAppBar");
    bar->setProperty("tvRole", "appBar");
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(52);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(2);
    QToolButton* back = appBarTool(IconKind::back, translate(QStringLiteral("Back")), "billPreviewBack", bar);
    connect(back, &QToolButton::clicked, this, &BillPreviewScreen::leave);
    m_title = new QLabel(billTitleText(billNo(), shownLocale()), bar);
    m_title->setObjectName("billPreviewTitle");
    // Plain text keeps a bill number with markup characters from being read as rich text.
    m_title->setTextFormat(Qt::PlainText);
    QFont f = m_title->font();
    f.setPointSizeF(15);
    f.setWeight(QFont::DemiBold);
    m_title->setFont(f);
    // An ignored width lets the title shrink below its text, so a long bill number cannot force
    // the window wider or push the tools out.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QToolButton* help = appBarTool(IconKind::help, translate(QStringLiteral("Printer & Bluetooth Setup Guide")), "billPreviewGuide", bar);
    connect(help, &QToolButton::clicked, this, [this] { startDetached(openPrinterGuide()); });
    m_tune = appBarTool(IconKind::settings, translate(QStringLiteral("Printer Studio Settings")), "billPreviewStudio", bar);
    connect(m_tune, &QToolButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/printer-studio"))); });
    // A cashier's device keeps the printer profile as the owner set it.
    m_tune->setVisible(!DeviceSessionService::instance().isCashier());
    QToolButton* print = appBarTool(IconKind::printer, translate(QStringLiteral("Quick Thermal Print")), "billPreviewQuickPrint", bar);
    connect(print, &QToolButton::clicked, this, [this] { startDetached(quickThermalPrint()); });
    row->addWidget(back);
    row->addWidget(m_title, 1);
    row->addWidget(help);
    row->addWidget(m_tune);
    row->addWidget(print);
    return bar;
}

// Ties the screen to the stores it draws from. Changes that only need a new drawing go to
// scheduleRefresh(); those that may alter the shop's data go through reloadShop(), which draws
// when its read ends.
void BillPreviewScreen::connectStores()
{
    // The profile shapes both the paper and the shop data: the queued refresh shows the new layout
    // without waiting for the shop read that follows.
    connect(&printerStudioProvider(), &PrinterStudioNotifier::changed, this, [this] {
        scheduleRefresh();
        reloadShop();
    });
    connect(&businessProvider(), &BusinessNotifier::changed, this, &BillPreviewScreen::reloadShop);
    connect(&posSettingsProvider(), &PosSettingsNotifier::changed, this, &BillPreviewScreen::reloadShop);
    connect(&customersProvider(), &CustomerNotifier::changed, this, &BillPreviewScreen::scheduleRefresh);
    connect(&invoicesProvider(), &InvoiceNotifier::changed, this, &BillPreviewScreen::scheduleRefresh);
    // A stored bill is read again when it (or an unnamed bill) changed.
    connect(&invoicesProvider(), &InvoiceNotifier::billChanged, this, [this](const QString& billId) {
        // With bill "a1" shown, a change of "b2" is ignored, while "a1" or an empty id reads
        // again. A bill opened without an id is known by its number alone, so any change may
        // concern it and reads again.
        const QString shown = m_input.invoiceId.value_or(QString()).trimmed();
        if (billId.isEmpty() || shown.isEmpty() || billId == shown)
            reloadStored();
    });
    reloadStored();
}

// Reads the bill behind an existing invoice, by id first and by number only when the id is empty
// or finds nothing. If both fail, m_stored becomes empty and the screen goes on with what the
// route gave it.
void BillPreviewScreen::reloadStored()
{
    if (!m_input.isExistingInvoice)
        return;
    // Numbers the read so that a late answer can be told from the current one: if read 5 starts
    // while 4 is under way, 4 finds m_storedRead at 5 and drops its bill.
    const quint64 read = ++m_storedRead;
    QPointer<BillPreviewScreen> self(this);
    const QString id = m_input.invoiceId.value_or(QString()).trimmed();
    // All the coroutine needs is passed as parameters, which are kept in its frame. Captures would
    // live in the lambda object, which is gone once this statement ends, while the coroutine may
    // still be waiting.
    startDetached([](QPointer<BillPreviewScreen> screen, quint64 asked, QString id, QString number) -> QCoro::Task<> {
        ProviderScope& scope = AppContext::current().scope();
        std::optional<InvoiceModel> bill;
        if (!id.isEmpty()) {
            QCoro::Task<std::optional<InvoiceModel>> byId = bill_lookup::byId(scope, id);
            bill = co_await byId;
        }
        if (!bill && !number.isEmpty()) {
            QCoro::Task<std::optional<InvoiceModel>> byNumber = bill_lookup::byNumber(scope, number);
            bill = co_await byNumber;
        }
        // The newest read wins; one that ends after the screen closed changes nothing.
        if (!screen || screen->m_storedRead != asked)
            co_return;
        screen->m_stored = std::move(bill);
        screen->refresh();
    }(self, read, id, m_input.billNo));
}

// The bill the saver holds comes before the one read by reloadStored(), since it is the result of
// this screen's own save.
std::optional<InvoiceModel> BillPreviewScreen::storedBill() const
{
    return m_saver->storedBill() ? m_saver->storedBill() : m_stored;
}

// Gathers several changes into one drawing: three store signals in the same pass of the event loop
// queue a single refresh().
void BillPreviewScreen::scheduleRefresh()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the drawing, so a change that arrives during refresh() queues another one
        // instead of being lost.
        m_refreshQueued = false;
        refresh();
    });
}

// Reads the shop's details for the receipt on screen. It numbers its reads as reloadStored() does
// but with a counter of its own, so the two reads do not cancel each other.
void BillPreviewScreen::reloadShop()
{
    const quint64 read = ++m_shopRead;
    QPointer<BillPreviewScreen> self(this);
    startDetached([](QPointer<BillPreviewScreen> screen, quint64 asked) -> QCoro::Task<> {
        ReceiptShop shop = co_await ReceiptShop::current();
        // The newest read wins; one that ends after the screen closed changes nothing.
        if (!screen || screen->m_shopRead != asked)
            co_return;
        screen->m_shop = std::move(shop);
        screen->refresh();
    }(self, read));
}

// The number given at the save wins over the one the screen was opened with. Titles, job names,
// file names and messages ask here, so they agree after the store has changed the number.
QString BillPreviewScreen::billNo() const
{
    return m_saver->storedBillNo().value_or(m_input.billNo);
}

// A copy with the current number; m_input itself keeps the number of the route, which
// reloadStored() still uses for its lookup.
BillPreviewInput BillPreviewScreen::shownInput() const
{
    BillPreviewInput shown = m_input;
    shown.billNo = billNo();
    return shown;
}

// Worked out afresh on each call and kept nowhere, so an edit of m_state shows in the next
// receipt, text or sale without any figure to update.
BillPreviewFigures BillPreviewScreen::figures() const
{
    return BillPreviewFigures::of(m_input, m_state);
}

QString BillPreviewScreen::partyName() const
{
    return billPartyDisplayName(m_input, customersProvider().state().listOrEmpty());
}

QString BillPreviewScreen::partyPhone() const
{
    return billPartyPhone(m_input, customersProvider().state().listOrEmpty());
}

// When a stored bill is known, it replaces the list of bills in the sources, so the cashier is
// resolved against this bill alone. storedBill() returns a copy, which is why it can be moved
// from.
BillCashier BillPreviewScreen::cashier() const
{
    BillCashierSources sources = BillCashierSources::current(AppContext::current());
    if (std::optional<InvoiceModel> stored = storedBill())
        sources.bills = {std::move(*stored)};
    return resolveBillCashier(m_input, m_state, sources);
}

// Draws everything from the present state and may be called at any time after the constructor has
// built the widgets. It changes no bill data and starts no read, so a store signal that leads here
// cannot set off a loop.
void BillPreviewScreen::refresh()
{
    const PrinterStudioSettingsModel& profile = printerStudioProvider().state();
    m_receipt->setReceipt(receiptOfPreview(shownInput(), m_state, figures(), partyName(), partyPhone(), cashier(), m_shop), profile);
    // The count covers kept and returned lines together: three kept and one returned are passed as
    // 4.
    m_panel->showProfile(profile, int(m_state.currentItems.size() + m_state.returnedItems.size()));
    m_panel->showPrinter(isLoadingPrinters(), m_selectedPrinter);
    m_panel->setSaving(m_saver->isSaving());
    m_title->setText(billTitleText(billNo(), shownLocale()));
}

// Copies the tax fields of the bill just stored into m_input, from which the receipt is made.
// Nothing is copied unless the mode is "fbr" and the saver's bill has the id that m_state records
// as saved, so another bill's answer cannot land on this receipt.
void BillPreviewScreen::takeTaxAnswer()
{
    if (m_input.invoiceMode != QLatin1String("fbr") || !m_state.savedInvoiceId)
        return;
    if (const std::optional<InvoiceModel>& bill = m_saver->storedBill(); bill && bill->id == *m_state.savedInvoiceId) {
        m_input.fbrStatus = bill->fbrStatus;
        m_input.fbrInvoiceNumber = bill->fbrInvoiceNumber;
        m_input.fbrQrCode = bill->fbrQrCode;
        m_input.fbrPosId = bill->fbrPosId;
    }
}

void BillPreviewScreen::showSaving(bool saving)
{
    m_panel->setSaving(saving);
}

// Called by the saver at the moment of storing, not when the screen opens, so the sale carries the
// items, party and cashier as they are then.
NewSale BillPreviewScreen::saleToStore() const
{
    BillSaleContext context;
    context.partyName = partyName();
    context.partyPhone = partyPhone();
    context.cashier = cashier();
    // The basket belongs to this bill only when the screen was reached from the counter; otherwise
    // it may hold some other sale and is left out of the context.
    if (m_input.isFromPos) {
        context.basket = cartProvider().state();
        // The basket knows only the id of the held bill it came from; the note is looked up in the
        // holds by that id. If no hold matches, heldBillNote is left as it was.
        if (context.basket->heldBillId) {
            for (const PosHeldBillModel& held : posHoldsProvider().state())
                if (held.id == *context.basket->heldBillId)
                    context.heldBillNote = held.referenceNote;
        }
    }
    return billSaleOf(m_input, m_state, figures(), context);
}

// The gate before a bill goes out: true means it is stored, false that the user has already been
// told why not, so callers just stop. A bill already saved or opened from the books passes at
// once. Exceptions from the saver end here and become the reason shown.
QCoro::Task<bool> BillPreviewScreen::storeFirst()
{
    if (m_state.isSaved || m_input.isExistingInvoice)
        co_return true;
    QPointer<BillPreviewScreen> self(this);
    bool stored = false;
    QString reason;
    try {
        // saveOnce() is shared by all actions, so a print asked for while another action is saving
        // does not store a second bill.
        stored = co_await m_saver->saveOnce();
        // The saver belongs to the screen, so its error can be read only while the screen still
        // exists.
        if (!stored && self)
            reason = m_saver->lastError();
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        reason = QStringLiteral("unknown error");
    }
    if (stored)
        co_return true;
    notice(QStringLiteral("Bill save failed: "), reason);
    // Nothing goes out for a bill that is not stored: the user learns why instead.
    if (self)
        SnackBar::show(self, reason.trimmed().isEmpty() ? translate(QStringLiteral("The bill could not be saved.")) : reason,
                       SnackKind::error);
    co_return false;
}

// Builds the receipt for paper or file. It reads the shop anew instead of taking m_shop, which may
// not have been filled yet when the user prints right after opening.
QCoro::Task<ReceiptDocumentData> BillPreviewScreen::outputReceipt()
{
    QPointer<BillPreviewScreen> self(this);
    ReceiptShop shop = co_await ReceiptShop::current();
    // There is no receipt to return once the screen is gone, so this ends in an exception. The
    // printing and download actions catch it, and their own QPointer check then stops them.
    if (!self)
        throw std::runtime_error("the bill preview closed");
    co_return receiptOfPreview(shownInput(), m_state, figures(), partyName(), partyPhone(), cashier(), shop);
}

// Nothing of the screen is touched after the wait: the data is held in the coroutine and the
// profile comes from its store.
QCoro::Task<QByteArray> BillPreviewScreen::outputPdf()
{
    const ReceiptDocumentData data = co_await outputReceipt();
    co_return generateUniversalReceiptPdf(data, printerStudioProvider().state());
}

// Back returns to the screen that opened this one; when there is none to return to, it goes to the
// bill list. Nothing is stored on the way.
void BillPreviewScreen::leave()
{
    AppRouter& router = routerProvider();
    if (router.canPop())
        router.pop();
    else
        router.go(QStringLiteral("/bill_book"));
}

// Stores the bill if needed and goes to the bill list. A bill already saved skips both the storing
// and the messages.
QCoro::Task<> BillPreviewScreen::done()
{
    // A second click while the first is still storing ends here, as does one made while another
    // action is saving. It is dropped, not queued.
    if (m_committing || m_saver->isSaving())
        co_return;
    m_committing = true;
    QPointer<BillPreviewScreen> self(this);
    if (!m_state.isSaved) {
        auto storing = storeFirst();
        const bool stored = co_await storing;
        if (!self)
            co_return;
        if (!stored) {
            // Released after a failed save so the user can try again. After a good save it stays
            // set, because the screen is about to be left.
            m_committing = false;
            co_return;
        }
        // Offline, the bill is kept here only: the cashier is not told it reached the shop.
        if (!m_saver->notInBooks() && !ConnectivityService::instance().isOnline())
            SnackBar::show(self, translate(QStringLiteral("Bill saved on this PC. It reaches the other counters when the shop server is back.")),
                           SnackKind::warning);
        else if (!m_saver->notInBooks())
            SnackBar::show(self, translate(QStringLiteral("Bill saved successfully!")), SnackKind::success);
    }
    routerProvider().go(QStringLiteral("/bill_book"));
}

// Takes the same lock as done(), so the two buttons cannot both navigate. A failed save keeps the
// user on this bill; the counter opens for a new one only after storing.
QCoro::Task<> BillPreviewScreen::createNewBill()
{
    if (m_committing || m_saver->isSaving())
        co_return;
    m_committing = true;
    QPointer<BillPreviewScreen> self(this);
    const bool stored = co_await storeFirst();
    if (!self)
        co_return;
    if (!stored) {
        m_committing = false;
        co_return;
    }
    routerProvider().go(QStringLiteral("/pos"));
}

QCoro::Task<> BillPreviewScreen::editBill()
{
    if (!m_state.isSaved) {
        // Not stored yet: back to the payment screen, which still holds the bill.
        AppRouter& router = routerProvider();
        if (router.canPop())
            router.pop();
        else
            router.go(QStringLiteral("/pos"));
        co_return;
    }
    // Reached only for a saved bill, which is edited in a sheet over this screen.
    editBillNow();
}

void BillPreviewScreen::editBillNow()
{
    // The id is the first one present: that of the route, then the one given at the save, then the
    // draft's. A bill opened with an empty id and saved here is therefore found by its saved id.
    const QString id = m_input.invoiceId && !m_input.invoiceId->isEmpty() ? *m_input.invoiceId
                       : m_state.savedInvoiceId                        ? *m_state.savedInvoiceId
                                                                         : m_state.draftInvoiceId;
    std::optional<InvoiceModel> bill;
    // The stored bill is used only if it matches this id or number; otherwise the sheet gets a
    // bill made from what is on screen.
    if (std::optional<InvoiceModel> stored = storedBill())
        bill = findPreviewedBill({*stored}, id, billNo());
    if (!bill)
        bill = billAsShown(m_input, m_state, figures(), id, cashier());
    QPointer<BillPreviewScreen> self(this);
    // The sheet answers later through this callback, which the QPointer guards. It changes m_state
    // and draws again; the later outputs read the same state and so show the edit too.
    showEditBillReturnSheet(this, partyName(), *bill, [self](QList<QJsonObject> kept, QList<QJsonObject> returned, Money total) {
        if (!self)
            return;
        applyBillEdit(self->m_state, kept, returned, total);
        self->refresh();
    });
}

// Stores the bill, builds its PDF and hands it to the shared print or preview step. It is also the
// fallback of quickThermalPrint().
QCoro::Task<> BillPreviewScreen::printBill()
{
    QPointer<BillPreviewScreen> self(this);
    const bool stored = co_await storeFirst();
    if (!stored || !self)
        co_return;
    const PrinterStudioSettingsModel profile = printerStudioProvider().state();
    QByteArray pdf;
    try {
        pdf = co_await outputPdf();
    } catch (const std::exception& e) {
        // The failure is only logged here. The PDF stays empty, and the check below tells the
        // user, just as it does for a receipt that came out with no data.
        notice(QStringLiteral("Bill receipt failed: "), QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    if (pdf.isEmpty()) {
        SnackBar::show(self, translate(QStringLiteral("Could not build the bill PDF.")), SnackKind::error);
        co_return;
    }
    const QString title = QStringLiteral("Bill #") + billNo();
    const QString name = pvBillJobName(billNo());
    const PdfPageFormat format = profile.toPdfPageFormat();
    auto shown = printOrPreviewDoc(self, pdf, name, format, title);
    co_await shown;
}

QCoro::Task<> BillPreviewScreen::quickThermalPrint()
{
    QPointer<BillPreviewScreen> self(this);
    // Without a printer the user is asked first, before anything is stored. If there is still none
    // afterwards, the print ends and the bill stays unsaved.
    if (!m_selectedPrinter) {
        co_await selectPrinter();
        if (!self || !m_selectedPrinter)
            co_return;
    }
    const bool stored = co_await storeFirst();
    if (!stored || !self)
        co_return;
    // Copied, so the job and its message name the same printer even if m_selectedPrinter changes
    // during the waits below.
    const ReceiptPrinter printer = *m_selectedPrinter;
    const PrinterStudioSettingsModel profile = printerStudioProvider().state();
    bool failed = false;
    try {
        const QByteArray pdf = co_await outputPdf();
        if (pdf.isEmpty())
            throw std::runtime_error("the receipt has no pages");
        auto* printing = PluginRegistry::instance().get<PrintingPlugin>(QLatin1String(plugin_names::printing));
        if (!printing)
            throw std::runtime_error("no print service");
        // Straight to the chosen printer, never through a dialog: the PDF carries the profile's
        // page, and the driver's own page settings apply only when the profile asks for them.
        const QString jobName = pvBillJobName(billNo());
        auto sent = printing->printPdf(pdf, printer.name, jobName, profile.usePrinterDriverSettings);
        // A job that is refused or cancelled only brings a warning. The fallback to the preview is
        // kept for exceptions, such as a receipt without pages or no print service.
        const PlatformStatus outcome = co_await sent;
        if (!self)
            co_return;
        if (outcome.ok())
            SnackBar::show(self, translate(QStringLiteral("Sent Bill #%1 to %2")).arg(billNo(), printer.name), SnackKind::success);
        else
            SnackBar::show(self, translate(QStringLiteral("Print canceled or printer unavailable.")), SnackKind::warning);
    } catch (const std::exception& e) {
        notice(QStringLiteral("Quick thermal print failed: "), QString::fromUtf8(e.what()));
        // A coroutine may not wait inside a catch block, so the failure is noted here and
        // printBill() is awaited after it.
        failed = true;
    }
    // A receipt that could not be sent straight away still reaches the printer through the preview.
    if (failed && self)
        co_await printBill();
}

QCoro::Task<> BillPreviewScreen::downloadBill()
{
    QPointer<BillPreviewScreen> self(this);
    const bool stored = co_await storeFirst();
    if (!stored || !self)
        co_return;
    QByteArray pdf;
    try {
        pdf = co_await outputPdf();
    } catch (const std::exception& e) {
        notice(QStringLiteral("Bill download failed: "), QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    auto saving = saveBillPdf(pdf, billPdfFileName(billNo()));
    const BillFileOutcome outcome = co_await saving;
    if (!self)
        co_return;
    // A cancelled download gets no message, since the user ended it; a failure shows the detail
    // that came with the outcome.
    switch (outcome.kind) {
    case BillFileOutcome::Kind::saved:
        SnackBar::show(self, translate(QStringLiteral("Bill downloaded successfully!")), SnackKind::success);
        break;
    case BillFileOutcome::Kind::failed:
        SnackBar::show(self, outcome.detail, SnackKind::error);
        break;
    case BillFileOutcome::Kind::cancelled:
        break;
    }
}

// Sends the bill as text, not as a PDF. The shop is read anew, as in outputReceipt(), and the text
// is made from the same input, state and figures as the receipt on screen.
QCoro::Task<> BillPreviewScreen::shareOnWhatsApp()
{
    QPointer<BillPreviewScreen> self(this);
    const bool stored = co_await storeFirst();
    if (!stored || !self)
        co_return;
    const ReceiptShop shop = co_await ReceiptShop::current();
    if (!self)
        co_return;
    const BillTextShop textShop{receiptStoreName(shop), shop.address, shop.phone};
    const QString text = billWhatsAppText(shownInput(), m_state, figures(), partyName(), cashier(), textShop);
    const QString digits = billWhatsAppDigits(partyPhone());
    auto handing = handBillTextToWhatsApp(text, digits);
    co_await handing;
}

// Nothing in the body waits, so the list and the choice are replaced together. Without a print
// service both keep their earlier values, and the panel is still brought out of its loading state.
QCoro::Task<> BillPreviewScreen::loadPrinters()
{
    ++m_loadingPrinters;
    m_panel->showPrinter(true, m_selectedPrinter);
    auto* printing = PluginRegistry::instance().get<PrintingPlugin>(QLatin1String(plugin_names::printing));
    if (printing) {
        const QList<ReceiptPrinter> found = availableReceiptPrinters(printing);
        // The printer chosen last time is handed over with the list and the profile, so
        // chooseReceiptPrinter() can weigh all three; with none remembered it gets an empty text.
        const QString remembered = Preferences::instance().getString(kPreferredThermalPrinterUrl).value_or(QString());
        m_printers = found;
        m_selectedPrinter = chooseReceiptPrinter(found, printerStudioProvider().state(), remembered);
    }
    --m_loadingPrinters;
    m_panel->showPrinter(isLoadingPrinters(), m_selectedPrinter);
    co_return;
}

// Reads the printers again before asking, so one connected since the screen opened is offered.
// With no printer at all the setup guide opens instead of an empty dialog.
QCoro::Task<> BillPreviewScreen::selectPrinter()
{
    QPointer<BillPreviewScreen> self(this);
    co_await loadPrinters();
    if (!self)
        co_return;
    if (m_printers.isEmpty()) {
        co_await openPrinterGuide();
        co_return;
    }
    auto choosing = showReceiptPrinterDialog(this, m_printers, m_selectedPrinter);
    const std::optional<ReceiptPrinter> chosen = co_await choosing;
    // A dialog closed without a choice leaves the selection, the preference and the profile as
    // they were.
    if (!self || !chosen)
        co_return;
    // A preference that cannot be written is only logged; the choice still holds for this screen
    // and is passed on to the printer profile below.
    if (!Preferences::instance().setValue(kPreferredThermalPrinterUrl, chosen->url))
        notice(QStringLiteral("Receipt printer choice not stored: "), chosen->url);
    m_selectedPrinter = chosen;
    m_panel->showPrinter(isLoadingPrinters(), m_selectedPrinter);
    const std::optional<QString> name = chosen->name;
    const std::optional<QString> url = chosen->url;
    auto remembered = printerStudioProvider().selectSystemPrinter(name, url);
    co_await remembered;
}

// The guide gets the printers known now and calls back for the rest. Presets go straight to the
// profile store, while the other two callbacks need the screen and do nothing once it has closed.
QCoro::Task<> BillPreviewScreen::openPrinterGuide()
{
    QPointer<BillPreviewScreen> self(this);
    auto applyPreset = [](QString presetId) { startDetached(printerStudioProvider().applyPreset(presetId)); };
    auto scan = [self] {
        if (self)
            startDetached(self->loadPrinters());
    };
    // The test run is the quick print of this very bill, so it passes storeFirst() and an unsaved
    // bill is stored by it.
    auto calibrate = [self] {
        if (self)
            startDetached(self->quickThermalPrint());
    };
    PrinterGuideActions actions{.onScanPrinters = scan, .onApplyPresetId = applyPreset, .onRunCalibrationTest = calibrate};
    auto guide = showUniversalPrinterGuide(this, m_printers, std::move(actions));
    co_await guide;
}

} // namespace tv

#include "moc_bill_preview_screen.cpp"
