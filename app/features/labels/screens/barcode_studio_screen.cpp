/*
 * Runs the label studio page, where a queue of products is built, previewed, adjusted and printed
 * or shared. The queue card, the product list and the scanner change m_queue, after which
 * refreshQueue redraws the preview, the rows and the print button. Settings take a longer way: the
 * pane reports an edit, the notifier saves it, and its changed signal leads back to
 * refreshSettings. Slow work such as reading, scanning, saving and printing runs in coroutines,
 * which check that the screen still exists before they touch it again. One width threshold decides
 * whether the two panes stand side by side or behind tabs.
 */
#include "barcode_studio_screen.h"

#include "core/utils/start_only.h"
#include "features/labels/services/barcode_label_builder.h"
#include "features/labels/state/barcode_settings_notifier.h"
#include "features/labels/widgets/label_preview_card.h"
#include "features/labels/widgets/label_product_list.h"
#include "features/labels/widgets/label_queue_card.h"
#include "features/labels/widgets/label_settings_pane.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/parsed_barcode_scan.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/barcode_scanner_sheet.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/hardware_barcode_listener.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "features/business/state/business_notifier.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/printer/widgets/universal_printer_guide_sheet.h"
#include "features/products/state/counter_search_notifier.h"
#include "features/products/state/product_listing.h"
#include "features/products/state/product_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <chrono>

namespace tv {

namespace {

using namespace std::chrono_literals;

// What the studio's cards look in: every product, by name, barcode, SKU and brand.
product_lookup::Search labelSearch(const QString& text)
{
    return {.text = text, .scope = product_lookup::Scope::labels};
}


// The content follows the width of the area and scrolls only vertically. The area takes ownership
// of the content, and the caller places the area in a layout.
QScrollArea* scrolling(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    return area;
}

} // namespace

// Builds the widgets first, then the notifiers and connections, and arranges and fills everything
// last, since those two steps touch nearly all of the members made before. A product passed in
// becomes the first queue entry, and the fact that there was one is kept for goBack.
BarcodeStudioScreen::BarcodeStudioScreen(std::optional<ProductModel> product, QWidget* parent)
    : QWidget(parent), m_products(&productsProvider()), m_settings(&barcodeSettingsProvider()), m_openedForProduct(product.has_value())
{
    setObjectName("BarcodeStudioScreen");
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);
    if (product)
        m_queue.append(LabelQueue::openingEntry(*product));

    // The studio's own bar and panes, inside the desktop frame on wide windows; the panes follow
    // the width they are given, not the window's.
    m_content = new QWidget;
    m_content->setObjectName("labelStudioContent");
    // The content can be narrower than the window because of the frame around it, so its own
    // resize events are watched in eventFilter.
    m_content->installEventFilter(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());

    m_tabs = new QTabBar(m_content);
    m_tabs->setObjectName("labelStudioTabs");
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->addTab(translateLabel(QStringLiteral("Preview & Queue")));
    m_tabs->addTab(translateLabel(QStringLiteral("Label Settings")));
    column->addWidget(m_tabs);
    // Connected after both tabs are added, because the first addTab already emits currentChanged,
    // and showTab would then reach for panes that do not exist yet.
    connect(m_tabs, &QTabBar::currentChanged, this, &BarcodeStudioScreen::showTab);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_queuePane = buildQueuePane();
    m_settingsPane = new LabelSettingsPane;
    m_settingsScroll = scrolling(m_settingsPane);
    m_settingsScroll->setObjectName("labelSettingsScroll");
    m_divider = new QFrame(m_content);
    m_divider->setObjectName("labelStudioDivider");
    m_divider->setFixedWidth(1);
    m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(KitTheme::colors().fieldBorder.name()));
    // The two panes share the width five to four, whatever their contents ask for.
    m_queuePane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_settingsScroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    // With the size policy ignored, only the stretch factors count: side by side in 1801 px, the
    // divider takes 1 and the panes get 1000 and 800.
    body->addWidget(m_queuePane, 5);
    body->addWidget(m_divider);
    body->addWidget(m_settingsScroll, 4);
    column->addLayout(body, 1);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_frame = new DesktopLayoutScaffold(m_content, QStringLiteral("/barcode-studio"), translate(QStringLiteral("Barcode Studio")), this);
    root->addWidget(m_frame);

    // Every scan the window hears while no field has the keys is a test scan of a label.
    m_listener = new HardwareBarcodeListener(this);
    connect(m_listener, &HardwareBarcodeListener::scanned, this, &BarcodeStudioScreen::handleStudioTestScan);

    // The pane's edit is only handed to the notifier here. The preview is redrawn when the
    // notifier reports the change, so it shows the notifier's state and not the pane's.
    connect(m_settingsPane, &LabelSettingsPane::edited, this, [this](const BarcodeSettingsModel& next) {
        if (m_settings)
            startDetached(m_settings->saveSettings(next));
    });
    // A settings edit (a slider step) redraws the preview and the pane; the rows only when the
    // symbology their warnings depend on changed.
    connect(m_settings, &BarcodeSettingsNotifier::changed, this, &BarcodeStudioScreen::refreshSettings);
    // The cards and the preview's first product are read from the file, as many as they show;
    // each is read again when the file took a write.
    m_found = new CounterSearchNotifier(AppContext::current(), labelSearch(QString()), this, LabelQueue::kListedProducts);
    m_first = new CounterSearchNotifier(AppContext::current(), labelSearch(QString()), this, 1);
    connect(m_found, &Notifier::changed, this, &BarcodeStudioScreen::refreshProducts);
    connect(m_first, &Notifier::changed, this, &BarcodeStudioScreen::refreshPreview);
    connect(&currencyProvider(), &CurrencyNotifier::changed, this, &BarcodeStudioScreen::refresh);
    connect(&businessProvider(), &BusinessNotifier::changed, this, &BarcodeStudioScreen::refresh);

    // Resize events reach the content only once it is shown, so the first arrangement is made by
    // hand. It comes before refresh, which fills the cards.
    arrange(m_content->width() >= kSideBySideWidth);
    refresh();
}

BarcodeStudioScreen::~BarcodeStudioScreen() = default;

// Creates the bar and keeps the share button, the print button and the spinner as members, since
// arrange and refreshBar change them later.
QWidget* BarcodeStudioScreen::buildAppBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = toolAppBar("labelStudioAppBar", m_content, &row);

    QToolButton* back = appBarTool(IconKind::back, translate(QStringLiteral("Back")), "labelStudioBack", bar);
    connect(back, &QToolButton::clicked, this, &BarcodeStudioScreen::goBack);
    auto* title = new ElidedLabel(translate(QStringLiteral("Barcode & Shelf Label Studio")), "bodyLarge", 1, bar);
    title->setObjectName("labelStudioTitle");
    QFont f = title->font();
    f.setPointSizeF(14);
    f.setWeight(QFont::DemiBold);
    title->setFont(f);
    // An ignored width lets the title shrink and be elided, so that a long translation does not
    // push the tools out of a narrow bar.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title->setStyleSheet(QStringLiteral("color: white;"));

    QToolButton* guide = appBarTool(IconKind::help, translate(QStringLiteral("Printer & Bluetooth Setup Guide")), "labelStudioGuide", bar);
    connect(guide, &QToolButton::clicked, this, [this] { startDetached(showUniversalPrinterGuide(this)); });
    QToolButton* scan = appBarTool(IconKind::scanner, translate(QStringLiteral("Scan Barcode into Queue")), "labelStudioScan", bar);
    connect(scan, &QToolButton::clicked, this, [this] { startDetached(scanToQueue()); });
    m_share = appBarTextAction(IconKind::share, translate(QStringLiteral("PDF / BT Share")), "labelStudioShare", bar);
    connect(m_share, &QToolButton::clicked, this, [this] { startDetached(printLabels(true)); });
    // Made without a text; refreshBar writes the label with the current number of copies.
    m_print = appBarTextAction(IconKind::printer, QString(), "labelStudioPrint", bar);
    m_print->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: 700; padding: 0 10px; border-radius: 18px;"
                                          " background: rgba(255, 255, 255, 0.18); min-height: 36px; }"
                                          "QToolButton:disabled { color: rgba(255, 255, 255, 0.55); }"));
    connect(m_print, &QToolButton::clicked, this, [this] { startDetached(printLabels(false)); });
    m_printSpinner = new Spinner(18, bar);
    m_printSpinner->setObjectName("labelStudioPrintSpinner");
    m_printSpinner->setColor(QColor(Qt::white));
    m_printSpinner->hide();

    row->addWidget(back);
    row->addWidget(title, 1);
    row->addWidget(guide);
    row->addWidget(scan);
    row->addWidget(m_share);
    row->addWidget(m_printSpinner);
    row->addWidget(m_print);
    return bar;
}

// Stacks the preview, the queue and the product list in one scrolling column and wires their
// signals. The handlers that edit m_queue directly call refreshQueue afterwards, because the cards
// do not follow the queue by themselves.
QScrollArea* BarcodeStudioScreen::buildQueuePane()
{
    auto* pane = new QWidget;
    pane->setObjectName("labelQueuePane");
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    m_previewCard = new LabelPreviewCard(pane);
    m_queueCard = new LabelQueueCard(pane);
    m_productList = new LabelProductList(pane);
    column->addWidget(m_previewCard);
    column->addWidget(m_queueCard);
    column->addWidget(m_productList);
    column->addStretch(1);

    connect(m_queueCard, &LabelQueueCard::queueAllRequested, this, [this] { startDetached(queueAll()); });
    connect(m_queueCard, &LabelQueueCard::clearRequested, this, [this] {
        m_queue.clear();
        refreshQueue();
    });
    connect(m_queueCard, &LabelQueueCard::plusRequested, this, [this](int index) {
        m_queue.plus(index);
        refreshQueue();
    });
    connect(m_queueCard, &LabelQueueCard::minusRequested, this, [this](int index) {
        m_queue.minus(index);
        refreshQueue();
    });
    connect(m_queueCard, &LabelQueueCard::saveBarcodeRequested, this, [this](int index) {
        // The index comes from a row on screen, so it is checked against the queue as it is now.
        // The product is passed by value and therefore stays valid while the coroutine is
        // suspended, even if the row is removed.
        if (index >= 0 && index < m_queue.items().size())
            startDetached(autoAssignBarcodeIfMissing(m_queue.items()[index].product));
    });
    // m_found is created later in the constructor than this connection, so the list must not emit
    // a query before construction is done. The new search reaches the list again through
    // refreshProducts.
    connect(m_productList, &LabelProductList::queryChanged, this, [this](const QString& query) {
        m_searchQuery = query;
        m_found->setSearch(labelSearch(query));
    });
    connect(m_productList, &LabelProductList::addRequested, this, [this](const ProductModel& p) { addProductToQueue(p); });

    QScrollArea* area = scrolling(pane);
    area->setObjectName("labelQueueScroll");
    return area;
}

bool BarcodeStudioScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Takes the width from the event and only looks at it; the event still goes on to the content,
    // whose layout needs it.
    if (watched == m_content && event->type() == QEvent::Resize)
        arrange(static_cast<QResizeEvent*>(event)->size().width() >= kSideBySideWidth);
    return QWidget::eventFilter(watched, event);
}

QSize BarcodeStudioScreen::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    // A narrow page shows one pane at a time, so it needs the wider of the two minimums and not
    // their sum: 300 and 260 ask for 300. The height remains that of the layout.
    least.setWidth(std::max(m_queuePane->minimumSizeHint().width(), m_settingsScroll->minimumSizeHint().width()));
    return least;
}

void BarcodeStudioScreen::arrange(bool sideBySide)
{
    // Set before anything else, because showTab does nothing while this flag is true.
    m_sideBySide = sideBySide;
    // A narrow window keeps the share action as an icon, its name as the tip.
    m_share->setToolButtonStyle(sideBySide ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    m_tabs->setVisible(!sideBySide);
    m_divider->setVisible(sideBySide);
    // Going wide has to show both panes, as a tab may have hidden one. Going narrow applies the
    // tab that was selected last.
    if (sideBySide) {
        m_queuePane->show();
        m_settingsScroll->show();
    } else {
        showTab(m_tabs->currentIndex());
    }
}

void BarcodeStudioScreen::showTab(int index)
{
    if (m_sideBySide)
        return;
    // Index 1 is the settings tab. Any other index, including -1 for no tab, shows the queue, so
    // exactly one pane is chosen.
    m_queuePane->setVisible(index != 1);
    m_settingsScroll->setVisible(index == 1);
}

// Gives the products of a reader, or an empty list when there is no reader or no usable answer, so
// callers need no check of their own.
QList<ProductModel> BarcodeStudioScreen::shownOf(const CounterSearchNotifier* found)
{
    // Only an answer to the query as it now stands; none while the first read runs or after a failed one.
    if (!found || !found->hasAnswer() || found->state().status == QueryState<CounterSearchAnswer>::Status::error)
        return {};
    return found->products();
}

QCoro::Task<> BarcodeStudioScreen::queueAll()
{
    // The page can be closed while the file is read. The guarded pointer turns null then, and no
    // member may be used after a co_await before it is checked.
    QPointer<BarcodeStudioScreen> self(this);
    // Every product, whatever the search says: read from the file when asked.
    QCoro::Task<QueryOutcome<QList<ProductModel>>> reading = product_listing::ofActiveBusiness(AppContext::current(), labelSearch(QString()));
    const QueryOutcome<QList<ProductModel>> read = co_await reading;
    // A failed read leaves the queue as it was.
    if (!self || !read.ok())
        co_return;
    m_queue.queueAll(*read.value);
    refreshQueue();
}

QString BarcodeStudioScreen::businessName() const
{
    // Falls back to a fixed name, so a label has a heading even when no business is active.
    const std::optional<Business> active = businessProvider().state().activeBusiness();
    return active ? active->name : QStringLiteral("Talvoro");
}

QString BarcodeStudioScreen::currencySymbol() const
{
    return currencyProvider().state().symbol();
}

void BarcodeStudioScreen::syncControllersIfNeeded()
{
    // The text fields are filled once only. Filling them on each change would overwrite what the
    // user is typing, since every edit comes back here through the notifier.
    if (m_controllersSynced || !m_settings)
        return;
    // Set before the call, so a refresh triggered from within fillTexts cannot fill the fields a
    // second time.
    m_controllersSynced = true;
    m_settingsPane->fillTexts(m_settings->state());
}

// Redraws everything, for the first display and for a change of business or currency. The preview
// and the bar are not called here because refreshQueue includes them.
void BarcodeStudioScreen::refresh()
{
    syncControllersIfNeeded();
    if (m_settings)
        m_settingsPane->setSettings(m_settings->state());
    refreshQueue();
    refreshProducts();
}

void BarcodeStudioScreen::refreshSettings()
{
    if (!m_settings)
        return;
    syncControllersIfNeeded();
    m_settingsPane->setSettings(m_settings->state());
    refreshPreview();
    // m_rowsSymbology is the symbology the rows were last drawn with. A slider step leaves it
    // equal, so the rows are not rebuilt; a switch of symbology makes it differ and redraws them
    // once.
    if (m_settings->state().defaultSymbology != m_rowsSymbology)
        refreshQueue();
}

void BarcodeStudioScreen::refreshPreview()
{
    if (!m_settings)
        return;
    const BarcodeSettingsModel& settings = m_settings->state();
    LabelQueue::SizeSummary summary = m_queue.sizeSummary(settings);
    // The text is translated while it still holds its placeholders and filled only afterwards.
    // Filled first, it would contain the numbers and no longer match a translation key.
    summary.text = translate(summary.text);
    // The queue chooses the entry to preview and gets the product of m_first as well, so there can
    // be something to show while the queue is empty.
    m_previewCard->setLabel(businessName(), currencySymbol() + QLatin1Char(' '), m_queue.previewEntry(shownOf(m_first), settings), settings,
                            summary.filled());
}

void BarcodeStudioScreen::refreshQueue()
{
    if (!m_settings)
        return;
    const BarcodeSettingsModel& settings = m_settings->state();
    refreshPreview();
    // The last scan result is kept in members and handed over again here, so a change of the queue
    // does not lose it.
    m_previewCard->setTestScan({m_testScanMessage, m_testScanVerified});
    m_queueCard->setQueue(m_queue.items(), currencySymbol(), settings);
    // Remembered for the comparison in refreshSettings, and so has to be updated whenever the rows
    // are redrawn.
    m_rowsSymbology = settings.defaultSymbology;
    refreshBar();
}

void BarcodeStudioScreen::refreshProducts()
{
    // While a new search is being read the list is given no products, so it does not show hits of
    // the previous query.
    m_productList->setProducts(shownOf(m_found), currencySymbol());
}

// Brings the bar in line with the queue and the printing state, for example "Print (12)" for 12
// copies. While printing, the spinner replaces the icon and both buttons are disabled, as they
// share one job.
void BarcodeStudioScreen::refreshBar()
{
    const QString text = translate(QStringLiteral("Print (%1)")).arg(m_queue.totalCopies());
    m_print->setText(text);
    m_print->setToolTip(text);
    m_print->setAccessibleName(text);
    m_print->setEnabled(!m_isPrinting);
    m_print->setIcon(m_isPrinting ? QIcon() : makeIcon(IconKind::printer, Qt::white, 20));
    m_printSpinner->setVisible(m_isPrinting);
    m_share->setEnabled(!m_isPrinting);
}

void BarcodeStudioScreen::goBack()
{
    auto& router = routerProvider();
    // With no page to return to, the target depends on how the studio was opened: the inventory if
    // it was for a product, else the settings.
    if (router.canPop())
        router.pop();
    else
        router.go(m_openedForProduct ? QStringLiteral("/inventory") : QStringLiteral("/settings"));
}

void BarcodeStudioScreen::addProductToQueue(const ProductModel& product, const std::optional<ProductVariation>& variation)
{
    m_queue.add(product, variation);
    refreshQueue();
}

QCoro::Task<> BarcodeStudioScreen::scanToQueue()
{
    QPointer<BarcodeStudioScreen> self(this);
    BarcodeScannerOptions options;
    options.title = translate(QStringLiteral("Scan Product to Add Label"));
    options.subtitle = translate(QStringLiteral("Scans SKU, Product Barcode, or Variation Barcode"));
    QCoro::Task<std::optional<QString>> scanning = showUniversalBarcodeScanner(this, std::move(options));
    const std::optional<QString> code = co_await std::move(scanning);
    // No code means the scanner ended without a result, which needs no message.
    if (!self || !code || !m_products)
        co_return;
    const std::optional<ScanMatch> match = m_products->resolveScannedCode(*code);
    if (!match) {
        // Copied because the snack bar's action can run after this coroutine has ended. It
        // captures only the text and not the screen, so it also works once the studio is closed.
        const QString scanned = *code;
        SnackBar::showWithAction(this, translate(QStringLiteral("No item matched \"%1\". Add product first?")).arg(scanned), SnackKind::error,
                                 translateLabel(QStringLiteral("Add Item")),
                                 [scanned] { startDetached(routerProvider().push(QStringLiteral("/inventory/add"), QVariantMap{{"initialBarcode", scanned}})); },
                                 4s);
        co_return;
    }
    // A variation's barcode queues that variation; a match without one queues the product itself.
    addProductToQueue(match->product, match->variation);
    SnackBar::show(this, translate(QStringLiteral("Queued label for ")) + match->product.name, SnackKind::success);
}

void BarcodeStudioScreen::handleStudioTestScan(const QString& raw)
{
    const QString code = ParsedBarcodeScan::parse(raw).initialBarcode;
    // The listener hears the whole window, so scans made while the studio is hidden are ignored.
    // So are scans that hold no barcode after parsing.
    if (code.isEmpty() || !m_products || !isVisible())
        return;
    const std::optional<ScanMatch> match = m_products->resolveScannedCode(code);
    m_testScanVerified = match.has_value();
    // A test scan only reports whether the code resolves to a product and leaves the queue alone.
    // Both values go into a single arg call, so a "%2" inside the scanned code is not taken for a
    // placeholder.
    if (match)
        m_testScanMessage = translate(QStringLiteral("VERIFIED: \"%1\" -> %2 (1-sec POS ready!)")).arg(code, match->product.name);
    else
        m_testScanMessage = translate(QStringLiteral("Scanned \"%1\" — save barcode or add product in Stock Book.")).arg(code);
    m_previewCard->setTestScan({m_testScanMessage, m_testScanVerified});
}

// Gives a product without a barcode a generated one, saves it, and then reads the product back so
// that the queue prints what is stored.
QCoro::Task<> BarcodeStudioScreen::autoAssignBarcodeIfMissing(ProductModel product)
{
    QPointer<BarcodeStudioScreen> self(this);
    // A barcode of spaces counts as missing, while an existing one is never replaced.
    if (!product.barcode.value_or(QString()).trimmed().isEmpty() || !m_products || !m_settings)
        co_return;
    const QString symbology = m_settings->state().defaultSymbology;
    const BarcodeSymbology kind = barcodeSymbologyFromText(symbology);
    ProductEdit edit;
    // The code is generated for the default symbology and saved together with it, so a later
    // change of the default does not separate the two.
    edit.barcode = m_products->generateBarcode(kind);
    edit.barcodeSymbology = kind;
    const QString id = product.id;
    QCoro::Task<bool> saving = m_products->updateProduct(id, std::move(edit));
    const bool saved = co_await std::move(saving);
    if (!self || !m_products)
        co_return;
    QCoro::Task<QList<ProductModel>> reading = m_products->readProducts({id});
    const QList<ProductModel> stored = co_await reading;
    if (!self)
        co_return;
    // If the product cannot be read back, its queue entries stay as they are.
    if (!stored.isEmpty()) {
        m_queue.replaceProduct(stored.first());
        refreshQueue();
    }
    // The queue shows what the store holds either way; a refused or failed save leaves the
    // button, and the store's own outcome says why.
    if (!saved)
        SnackBar::show(this, translate(QStringLiteral("The barcode could not be saved for ")) + product.name, SnackKind::error);
}

// Prints the queue, or only shares it when shareOnly is set. An empty queue is reported to the
// user, whereas a second request during a running job is dropped silently.
QCoro::Task<> BarcodeStudioScreen::printLabels(bool shareOnly)
{
    QPointer<BarcodeStudioScreen> self(this);
    if (m_queue.isEmpty()) {
        SnackBar::show(this, translate(QStringLiteral("Add at least one item to the label queue first.")), SnackKind::info, 4s);
        co_return;
    }
    if (m_isPrinting || !m_settings)
        co_return;
    // Set before the first co_await, so a second click that arrives while the job is suspended
    // stops at the check above.
    m_isPrinting = true;
    refreshBar();
    const QString prefix = currencySymbol() + QLatin1Char(' ');
    QCoro::Task<BarcodeLabelHandoff> printing =
        BarcodeLabelBuilder::printOrShareLabels(businessName(), prefix, m_queue.items(), m_settings->state(), shareOnly);
    const BarcodeLabelHandoff outcome = co_await std::move(printing);
    if (!self)
        co_return;
    // Cleared for every outcome before the bar is redrawn; otherwise a failed job would leave both
    // buttons disabled.
    m_isPrinting = false;
    refreshBar();
    // Only a failure is announced here; any other outcome ends without a message.
    if (outcome.kind == BarcodeLabelHandoff::Kind::failed) {
        const QString what = shareOnly ? translate(QStringLiteral("The labels could not be shared: "))
                                       : translate(QStringLiteral("The labels could not be printed: "));
        SnackBar::show(this, what + translate(outcome.error), SnackKind::error, 5s);
    }
}

// Makes the page available to the registry by name. The optional "product" argument opens the
// studio with that product queued; a missing one, or a value of another type that does not
// convert, opens it with an empty queue.
TV_START_ONLY void registerLabelStudioPages()
{
    PageRegistry::instance().add(QStringLiteral("BarcodeStudioScreen"), [](const QVariantMap& args) {
        const QVariant product = args.value(QStringLiteral("product"));
        std::optional<ProductModel> opened;
        if (product.canConvert<ProductModel>())
            opened = product.value<ProductModel>();
        return new BarcodeStudioScreen(opened);
    });
}

} // namespace tv

#include "moc_barcode_studio_screen.cpp"
