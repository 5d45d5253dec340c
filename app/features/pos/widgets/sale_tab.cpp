/*
 * Runs the counter's sale screen: a search field and category rail feed one search, whose answer
 * fills a virtual list shown as tiles or rows, and taps or keys on that list put products in the
 * cart. The state lives in shared providers; the tab changes them and redraws when they signal, so
 * an action seldom updates the screen itself. Products pass from the search to the model in
 * showProducts, and basket quantities follow in refreshBasket. The layout depends on the window's
 * width, and the dialogs are coroutines that check the tab still exists after waiting.
 */
#include "sale_tab.h"

#include "basket_products.h"
#include "counter_cashier.h"
#include "counter_category_rail.h"
#include "counter_product_filter.h"
#include "features/products/state/counter_search_scroll.h"
#include "held_bills_sheet.h"
#include "live_cart_pane.h"
#include "park_cart.h"
#include "pos_dialog_launchers.h"
#include "pos_shift_register_dialog.h"
#include "quick_add_item_sheet.h"
#include "sale_product_delegate.h"
#include "sale_product_model.h"
#include "sale_product_texts.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/pos/services/cashier_allocation.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/pos_holds_notifier.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "features/pos/state/pos_shifts_notifier.h"
#include "features/products/state/counter_search_notifier.h"
#include "features/products/state/item_attributes_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <numeric>

namespace tv {

namespace {

// Active products holding the text, filed under the rail's category by id or by name, or named
// after it ("Milk" finds Milk Pak 1L).
product_lookup::Search searchOf(const QString& text, const QString& category)
{
    // The rail's entry for all categories is a marker, not a category to look up, so it goes to
    // the search as an empty string.
    return {.text = text,
            .scope = product_lookup::Scope::counter,
            .category = category == kAllCategories ? QString() : category,
            .rule = product_lookup::CategoryRule::filedOrName};
}

const QColor kGreen(0x16, 0xA3, 0x4A);
// The values double as page indexes of the product area's stack, so their order must match the
// order in which buildProductArea inserts the pages: 0, 1, 2.
enum ProductState { loadingState, failedState, listState };

QString symbol()
{
    return currencyProvider().state().symbol();
}

KitButton* toolChip(const QString& text, const char* name, QWidget* parent)
{
    KitButton* chip = chipButton(text, parent);
    chip->setObjectName(QLatin1String(name));
    return chip;
}

QToolButton* iconTool(IconKind icon, const QString& tip, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(makeIcon(icon, KitTheme::colors().onSurface, 22));
    b->setIconSize(QSize(22, 22));
    b->setMinimumSize(36, 36);
    b->setAutoRaise(true);
    b->setToolTip(tip);
    // The button shows an icon and no text, so the tip also has to serve as the name a screen
    // reader speaks.
    b->setAccessibleName(tip);
    return b;
}

} // namespace

SaleTab::SaleTab(QWidget* parent) : QWidget(parent)
{
    setObjectName("saleTab");
    // The default view is the settings' only when the counter opens; the toggles are not kept.
    m_compact = posSettingsProvider().state().defaultTheme == QLatin1String("classic");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar = buildToolbar();
    column->addWidget(m_toolbar);
    column->addWidget(buildSearchBar());

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_rail = new CounterCategoryRail(this);
    row->addWidget(m_rail);
    row->addWidget(buildProductArea(), 1);
    m_liveCart = new LiveCartPane(this);
    m_liveCart->setFixedWidth(LiveCartPane::kWidth);
    row->addWidget(m_liveCart);
    column->addLayout(row, 1);
    m_summary = buildSummaryBar();
    column->addWidget(m_summary);

    // Comes after the rail and the product area because it reads the rail's category and the
    // list's scroll bar. The search field is already wired to search(), which uses m_found without
    // a test, so its text must not change before this line.
    m_found = new CounterSearchNotifier(AppContext::current(), searchOf(m_query, m_rail->selectedCategory()), this);
    askMoreNearTheEnd(*m_found, *m_products->verticalScrollBar());
    connect(m_rail, &CounterCategoryRail::selectionChanged, this, &SaleTab::search);
    connect(m_found, &Notifier::changed, this, &SaleTab::refreshProducts);
    // The basket's totals follow the prices and stock of the products it holds.
    connect(&productsProvider(), &Notifier::changed, this, &SaleTab::refreshBasket);
    // A change to a single product matters to the totals only if the cart holds it; the test
    // spares the work of adding up the cart for the others.
    connect(&productsProvider(), &ProductNotifier::productChanged, this, [this](const ProductModel& p) {
        if (cartProvider().state().quantityForProduct(p.id) > 0)
            refreshBasket();
    });
    connect(&cartProvider(), &Notifier::changed, this, &SaleTab::refreshBasket);
    connect(&currencyProvider(), &Notifier::changed, this, &SaleTab::refreshBasket);
    connect(&posSettingsProvider(), &Notifier::changed, this, &SaleTab::refreshBasket);
    connect(&posSettingsProvider(), &Notifier::changed, this, &SaleTab::refreshTools);
    connect(&posHoldsProvider(), &Notifier::changed, this, &SaleTab::refreshTools);
    connect(&posShiftsProvider(), &Notifier::changed, this, &SaleTab::refreshTools);
    // The cart is tied to the tools as well as to the basket because the tier chip shows the
    // cart's price tier.
    connect(&cartProvider(), &Notifier::changed, this, &SaleTab::refreshTools);
    // The signals report later changes only, so the first state is drawn by hand. With no answer
    // yet this shows the loading or the failed page and leaves the basket figures for the first
    // answer.
    refreshProducts();
    refreshTools();
    followWidth();
}

SaleTab::~SaleTab() = default;

QString SaleTab::currencyPrefix()
{
    return symbol() + u' ';
}

bool SaleTab::registerOpen()
{
    // This counter's own shift: a shift another counter opened takes none of this one's sales.
    return posShiftsProvider().activeShift().has_value();
}

int SaleTab::heldBillCount()
{
    return int(posHoldsProvider().state().size());
}

QWidget* SaleTab::buildToolbar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("saleToolbar");
    m_toolRow = new FlowLayout(bar, 8, 6);
    m_toolRow->setContentsMargins(12, 8, 12, 4);
    return bar;
}

// Throws away the chips and builds them anew from the current settings, cart, shift and held
// bills, so a chip's text, colour and presence can't drift from the state. Whatever must outlive a
// refresh belongs in a member of the tab, not in a chip.
void SaleTab::refreshTools()
{
    while (QLayoutItem* item = m_toolRow->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        // takeAt hands the layout item over to the caller; it is separate from the chip it holds
        // and has to be deleted too.
        delete item;
    }
    const PosSettingsModel& settings = posSettingsProvider().state();
    QWidget* bar = m_toolbar;
    KitButton* scanner = toolChip(translate(QStringLiteral("2D Scanner Auto-Add")), "chipScanner", bar);
    scanner->setLeadingIcon(IconKind::qrCode);
    connect(scanner, &QPushButton::clicked, this, [this] { showCounterScannerSheet(scanHooks()); });
    m_toolRow->addWidget(scanner);
    if (settings.enableWholesaleToggle) {
        const bool wholesale = cartProvider().state().priceTier == CartState::kWholesale;
        KitButton* tier = toolChip(translate(wholesale ? QStringLiteral("Tier: WHOLESALE") : QStringLiteral("Tier: RETAIL")), "chipTier", bar);
        if (wholesale)
            tier->setStyleSheet(QStringLiteral("QPushButton { background: #F59E0B; color: white; border-color: #F59E0B; }"));
        connect(tier, &QPushButton::clicked, this, &SaleTab::toggleTier);
        m_toolRow->addWidget(tier);
    }
    if (settings.showWeightCalculator) {
        KitButton* weight = toolChip(translate(QStringLiteral("Weight Calc")), "chipWeight", bar);
        connect(weight, &QPushButton::clicked, this, [this] { startDetached(openWeightCalculator()); });
        m_toolRow->addWidget(weight);
    }
    if (settings.showCashRegister) {
        const bool open = registerOpen();
        KitButton* reg = toolChip(translate(open ? QStringLiteral("Register Open") : QStringLiteral("Open Shift")), "chipRegister", bar);
        reg->setLeadingIcon(open ? IconKind::check : IconKind::warning);
        reg->setProperty("registerOpen", open);
        connect(reg, &QPushButton::clicked, this, [this] { startDetached(openRegister()); });
        m_toolRow->addWidget(reg);
    }
    KitButton* held = toolChip(translate(QStringLiteral("Held Bills (%1)")).arg(heldBillCount()), "chipHeld", bar);
    connect(held, &QPushButton::clicked, this, [this] { startDetached(openHeldBills()); });
    m_toolRow->addWidget(held);
    KitButton* view = toolChip(translate(m_compact ? QStringLiteral("Grid View") : QStringLiteral("List View")), "chipView", bar);
    connect(view, &QPushButton::clicked, this, [this] { setCompactList(!m_compact); });
    m_toolRow->addWidget(view);
    if (frameSeesCashier()) {
        // With the cashier in sight of the frame, the chip is a mere label with no click
        // connected, and the three chips that lead to other pages are left out.
        m_toolRow->addWidget(toolChip(counterCashierLine(counterCashier()), "chipCashier", bar));
    } else {
        QString hub = translate(QStringLiteral("Cashier Hub"));
        if (const std::optional<CashierAllocationModel> allocation = activeAllocation(AppContext::current()))
            hub = translate(QStringLiteral("Cashier Hub: %1 (%2)")).arg(allocation->cashierName, allocation->slotName);
        struct Route {
            QString label;
            const char* name;
            const char* path;
        };
        for (const Route& r : {Route{hub, "chipCashierHub", "/cashier-dashboard"},
                               Route{translate(QStringLiteral("Printer Studio")), "chipPrinter", "/printer-studio"},
                               Route{translate(QStringLiteral("POS Settings")), "chipSettings", "/pos-settings"}}) {
            KitButton* chip = toolChip(r.label, r.name, bar);
            // The path is copied into the handler, since r belongs to the loop's temporary list
            // and is gone by the time of a click.
            connect(chip, &QPushButton::clicked, this, [path = QString::fromLatin1(r.path)] { startDetached(routerProvider().push(path)); });
            m_toolRow->addWidget(chip);
        }
    }
}

QWidget* SaleTab::buildSearchBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("saleSearchBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(4);
    auto* icon = new QLabel(bar);
    icon->setPixmap(makeIcon(IconKind::search, KitTheme::colors().bodyMedium, 20).pixmap(20, 20));
    row->addWidget(icon);
    m_search = new QLineEdit(bar);
    m_search->setObjectName("counterSearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Scan barcode (e.g. 5*code), SKU, Urdu or item name...")));
    // No minimum of its own: the theme's padding sets its height, and a squeezed column must
    // not press the field below it and cut its text.
    row->addWidget(m_search, 1);
    m_clear = iconTool(IconKind::close, translate(QStringLiteral("Clear")), "counterSearchClear", bar);
    m_clear->hide();
    row->addWidget(m_clear);
    QToolButton* scanner = iconTool(IconKind::qrCode, translate(QStringLiteral("Continuous Camera / USB Barcode Scanner")), "counterScannerButton", bar);
    row->addWidget(scanner);
    // The one way a query changes: typing, the clear button and the scan hook all alter the field,
    // and this handler then stores the text, shows or hides the clear button and asks again.
    // Setting m_query elsewhere would leave the field and the search apart.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text;
        m_clear->setVisible(!text.isEmpty());
        search();
    });
    // Return hands over the field's text as it stands together with the hooks, through which the
    // handler can clear or focus the field or open the add sheet.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { submitCounterSearch(m_search->text(), scanHooks()); });
    connect(m_clear, &QToolButton::clicked, m_search, &QLineEdit::clear);
    connect(scanner, &QToolButton::clicked, this, [this] { showCounterScannerSheet(scanHooks()); });
    return bar;
}

// Builds the three pages of the stack, one of which is in sight at a time. The model and the
// delegate must be there before layoutGrid at the end, which sets the delegate's cell and lays out
// the list.
QWidget* SaleTab::buildProductArea()
{
    m_productStates = new QStackedWidget(this);
    m_productStates->setObjectName("saleProductArea");
    m_productStates->setContentsMargins(12, 12, 12, 12);

    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new Spinner(32, loading), 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    m_productStates->insertWidget(loadingState, loading);

    auto* failed = new QWidget;
    failed->setObjectName("saleOffline");
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch(1);
    auto* picture = new QLabel(failed);
    picture->setPixmap(makeIcon(IconKind::cloud, KitTheme::colors().bodyMedium, 56).pixmap(56, 56));
    failedColumn->addWidget(picture, 0, Qt::AlignHCenter);
    failedColumn->addWidget(textLabel(translate(QStringLiteral("Offline Mode")), "title", failed, Qt::AlignCenter));
    auto* retry = new KitButton(translate(QStringLiteral("Retry")), ButtonKind::outlined, failed);
    retry->setObjectName("saleRetry");
    connect(retry, &QPushButton::clicked, this, [this] {
        // Two things are asked again: the search's own answer is dropped and the product store is
        // reloaded, as the list and the basket totals draw on different sources.
        m_found->invalidate();
        startDetached(productsProvider().reload());
    });
    failedColumn->addWidget(retry, 0, Qt::AlignHCenter);
    failedColumn->addStretch(1);
    m_productStates->insertWidget(failedState, failed);

    m_model = new SaleProductModel(this);
    m_delegate = new SaleProductDelegate(this);
    m_products = new QListView;
    m_products->setObjectName("saleProducts");
    m_products->setModel(m_model);
    m_products->setItemDelegate(m_delegate);
    // Every tile (and every row) has one size: the view places 100,000 of them by arithmetic and
    // paints only those in sight.
    m_products->setUniformItemSizes(true);
    m_products->setViewMode(QListView::ListMode);
    m_products->setResizeMode(QListView::Adjust);
    m_products->setMovement(QListView::Static);
    m_products->setSelectionMode(QAbstractItemView::SingleSelection);
    m_products->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_products->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_products->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_products->setFrameShape(QFrame::NoFrame);
    // Both objects are watched because a scroll area gets mouse and resize events on its viewport,
    // while key presses go to the list itself, which holds the focus.
    m_products->viewport()->installEventFilter(this);
    m_products->installEventFilter(this);
    m_productStates->insertWidget(listState, m_products);
    layoutGrid();
    return m_productStates;
}

QWidget* SaleTab::buildSummaryBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("saleSummaryBar");
    bar->setProperty("tvBottomBar", true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    // The count over the amount, each on one line, so a phone's bar keeps room for its buttons.
    auto* figures = new QVBoxLayout;
    figures->setSpacing(0);
    auto* count = new QHBoxLayout;
    count->setSpacing(4);
    m_basketIcon = new QLabel(bar);
    m_basketIcon->setObjectName("saleBasketIcon");
    count->addWidget(m_basketIcon);
    m_units = textLabel(QString(), "bodyMedium", bar);
    m_units->setObjectName("saleUnits");
    m_units->setWordWrap(false);
    count->addWidget(m_units, 1);
    figures->addLayout(count);
    m_total = textLabel(QString(), "title", bar);
    m_total->setObjectName("saleTotal");
    m_total->setWordWrap(false);
    figures->addWidget(m_total);
    row->addLayout(figures);
    row->addStretch(1);
    m_hold = new KitButton(translate(QStringLiteral("Hold")), ButtonKind::outlined, bar);
    m_hold->setObjectName("saleHold");
    // Neither this button nor Hold is hidden here; refreshBasket decides that from the unit count.
    m_checkout = new KitButton(translate(QStringLiteral("Checkout →")), ButtonKind::filled, bar);
    m_checkout->setObjectName("saleCheckout");
    row->addWidget(m_hold);
    row->addWidget(m_checkout);
    connect(m_hold, &QPushButton::clicked, this, [this] { startDetached(parkCurrentCart(this)); });
    connect(m_checkout, &QPushButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/cart_checkout"))); });
    return bar;
}

void SaleTab::refreshProducts()
{
    // Without an answer the list and the summary are hidden, so the basket is not worked out for
    // them.
    if (showProducts())
        refreshBasket();
}

bool SaleTab::isSearching() const
{
    // Counts as searching also when nothing is loading but the answer is not there yet, so a
    // caller doesn't take the list on screen for the result of the latest query.
    return m_found->state().isLoading() || !m_found->hasAnswer();
}

void SaleTab::search()
{
    m_found->setSearch(searchOf(m_query, m_rail->selectedCategory()));
}

bool SaleTab::showProducts()
{
    // While the next answer is read, the last one stays on screen.
    const QueryState<CounterSearchAnswer>& found = m_found->state();
    // The value is tested before the status: an error after an earlier answer keeps that answer on
    // screen, and the failed page appears only when there is nothing to show.
    if (!found.value) {
        m_productStates->setCurrentIndex(found.status == QueryState<CounterSearchAnswer>::Status::error ? failedState : loadingState);
        m_summary->hide();
        return false;
    }
    m_productStates->setCurrentIndex(listState);
    m_summary->show();
    // The answer is already in the order to show, so the positions are simply 0 to n - 1: three
    // products give 0, 1, 2. An empty answer gives an empty list, which leaves the add entry by
    // itself.
    QList<int> positions(found.value->products.size());
    std::iota(positions.begin(), positions.end(), 0);
    m_model->setProducts(found.value->products, std::move(positions));
    return true;
}

// Redraws what depends on the cart: the marks and prices in the list, the unit count, the total
// and the two buttons. It runs on signals from the cart, the products, the currency and the
// settings, so it reads each of them afresh and keeps nothing between calls.
void SaleTab::refreshBasket()
{
    const CartState& cart = cartProvider().state();
    QHash<QString, double> inBasket;
    for (const CartLineItem& line : cart.lines)
        inBasket[line.productId] += line.quantity;
    m_model->setBasket(std::move(inBasket), {symbol(), cart.priceTier, posSettingsProvider().state().showUrduNames});

    const double units = cart.totalUnitsCount();
    // Products the store does not hold are read on the worker; it says when they came.
    startDetached(productsProvider().hold(BasketProducts::idsOf(cart)));
    // Takes just what is in memory, so the total appears without waiting. When products asked for
    // above arrive, the store's signal runs this function again and the total is put right.
    const BasketProducts products(cart, productsProvider(), BasketProducts::Reading::inMemory);
    const Money total = cart.computeGrandTotal(cart.computeSubtotal(products.lookup()));
    m_units->setText(translate(QStringLiteral("%1 Units")).arg(counterShortForm(units)));
    m_total->setText(currencyProvider().format(total));
    const QColor colour = units > 0 ? kGreen : QColor(Qt::gray);
    m_basketIcon->setPixmap(makeIcon(IconKind::basket, colour, 18).pixmap(18, 18));
    for (QLabel* l : {m_units, m_total})
        l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour.name()));
    // An empty cart can be neither parked nor paid, so both buttons go away at 0 units.
    m_hold->setVisible(units > 0);
    m_checkout->setVisible(units > 0);
}

void SaleTab::setCompactList(bool compact)
{
    if (m_compact == compact)
        return;
    // Set before the two calls, as layoutGrid picks the arrangement and refreshTools the view
    // chip's text from it.
    m_compact = compact;
    layoutGrid();
    refreshTools();
    emit viewModeChanged(compact);
}

// Sets the list up for rows or for tiles and lays it out again. In the grid the columns share the
// full width: a viewport of 917 and a bar of 16 leave 900, the step is 190, so there are 5 columns
// with cells of 180, tiles 170 wide and a grid size of 180 by 239. It needs the list's real size,
// hence the calls on show and on resize.
void SaleTab::layoutGrid()
{
    m_delegate->setCompact(m_compact);
    if (m_compact) {
        m_products->setFlow(QListView::TopToBottom);
        m_products->setWrapping(false);
        // An empty size switches the view's grid off, so the rows take their height from the
        // delegate's size hint instead of the last tile cell.
        m_products->setGridSize(QSize());
        m_products->setSpacing(0);
    } else {
        m_products->setFlow(QListView::LeftToRight);
        m_products->setWrapping(true);
        // The view places its items as though its scroll bar showed: the columns leave it room.
        const int bar = m_products->verticalScrollBar()->sizeHint().width();
        const int width = qMax(1, m_products->maximumViewportSize().width() - bar - 1);
        const int step = SaleProductDelegate::kTileMaxWidth + SaleProductDelegate::kTileGap;
        // Rounds up, so tiles shrink to fit one more column and don't grow past the maximum width:
        // 900 gives 1099 / 190, thus 5, where rounding down would give 4 columns and tiles of 215.
        const int columns = qMax(1, (width + SaleProductDelegate::kTileGap + step - 1) / step);
        // The floor keeps the tile's size positive before the list has a real width: at a width of
        // 1 the cell is still 60, the tile 50 and the grid 77 high.
        const int cell = qMax(60, width / columns);
        const int tile = cell - SaleProductDelegate::kTileGap;
        const QSize grid(cell, int(tile / SaleProductDelegate::kTileAspect) + SaleProductDelegate::kTileGap);
        m_delegate->setTileCell(grid);
        m_products->setGridSize(grid);
    }
    m_products->doItemsLayout();
    m_products->viewport()->update();
}

// Works out the least width for the layout the tab would have now, so the window can shrink past
// the point where the wide parts disappear. The height stays as the base class gives it.
QSize SaleTab::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    // A wide window needs nothing of the tab: a resize straight down to a phone's width must not
    // be held at the wide layout's minimum (with the frame's sidebar beside it) before the tab
    // has switched to its narrow layout.
    if (window()->width() >= kToolbarFrom) {
        least.setWidth(0);
        return least;
    }
    // The wide-only parts (the toolbar, the live basket) never count. The row is worked out from
    // its widgets, not from its layout, whose figures may still be those from before the basket
    // pane was hidden.
    const auto widthOf = [](const QWidget* w) { return std::max(w->minimumSize().width(), w->minimumSizeHint().width()); };
    int width = widthOf(m_rail) + widthOf(m_productStates);
    QLayout* column = layout();
    for (int i = 0; i < column->count(); ++i) {
        QLayoutItem* item = column->itemAt(i);
        // Leaves the search bar and the summary to be compared with the row. If the rail and the
        // product area need 290 and the search bar 320, the result is 320 plus the margins. A
        // summary that is hidden counts as 0.
        if (item->widget() == m_toolbar || item->layout())
            continue;
        width = std::max(width, item->minimumSize().width());
    }
    const QMargins margins = column->contentsMargins();
    least.setWidth(width + margins.left() + margins.right());
    return least;
}

void SaleTab::followWidth()
{
    // Measured on the window and not on the tab: showing or hiding a part can't change this figure
    // through the tab's own width, and minimumSizeHint compares the same one.
    const int width = window()->width();
    m_toolbar->setVisible(width >= kToolbarFrom);
    m_liveCart->setVisible(width >= kLiveCartFrom);
}

void SaleTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followWidth();
    // Rows run down a single column and need no new cell size, but the tiles' columns depend on
    // the width.
    if (!m_compact)
        layoutGrid();
}

void SaleTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followWidth();
    // Runs for both views, as the layout made during construction was worked out before the tab
    // had its final size.
    layoutGrid();
    if (!m_focusedOnce && posSettingsProvider().state().autoFocusSearch) {
        // Marked only when the focus is really given, so later shows don't pull it back to the
        // field, yet turning the setting on later still works at the next show.
        m_focusedOnce = true;
        m_search->setFocus();
    }
}

// Turns clicks and keys on the list into activateRow and keeps the tiles in step with the
// viewport. Mouse and resize events are passed on, so the list still does its own work with them;
// only the keys handled here are held back.
bool SaleTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_products->viewport() && event->type() == QEvent::Resize && !m_compact)
        QMetaObject::invokeMethod(this, &SaleTab::layoutGrid, Qt::QueuedConnection);
    if (watched == m_products->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const QModelIndex index = m_products->indexAt(at);
        // A release beside the items or with another button adds nothing but still goes on to the
        // list.
        if (mouse->button() != Qt::LeftButton || !index.isValid())
            return false;
        // On a tile only its button adds; a list row adds anywhere.
        const bool add = index.row() == 0 || m_compact ||
                         SaleProductDelegate::addButtonRect(m_products->visualRect(index), false, layoutDirection()).contains(at);
        if (add)
            activateRow(index.row());
        return false;
    }
    if (watched == m_products && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Keys act on the current item in both views, with no need to aim at a tile's button.
        // Returning true stops the list from answering the same key as well.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && m_products->currentIndex().isValid()) {
            activateRow(m_products->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The single way in for clicks and keys. Row 0 is the add entry and has no product, so it is
// sorted out first; for the rest a null product means there is nothing to add.
void SaleTab::activateRow(int row)
{
    if (row == 0) {
        openQuickAdd();
        return;
    }
    if (const ProductModel* product = m_model->productAt(row)) {
        // No stock test here: a tap is the cashier's own decision, the stock limit is for scans.
        cartProvider().addProduct(*product, 1);
    }
}

void SaleTab::toggleTier()
{
    CartNotifier& cart = cartProvider();
    // Any tier other than wholesale switches to wholesale. The chip and the prices are not touched
    // here: they follow from the cart's signal.
    cart.setPriceTier(cart.state().priceTier == CartState::kWholesale ? CartState::kRetail : CartState::kWholesale);
}

// Reads the catalogue, lets the cashier weigh a product and adds the result. The coroutine may
// resume after the tab was destroyed, so self is tested after each wait before the tab or the cart
// is used.
QCoro::Task<> SaleTab::openWeightCalculator()
{
    // The calculator picks among every product: read on the worker when it is asked for, and
    // kept only while it is open.
    QPointer<SaleTab> self(this);
    QList<ProductModel> products;
    try {
        QCoro::Task<QList<ProductModel>> reading = productsProvider().readCatalogue();
        products = co_await reading;
    } catch (...) {
        // A failed read is noted and not passed on; the list stays empty, and the test below then
        // ends the task without opening a dialog.
        notice(QStringLiteral("Weight calculator products notice: "), error_hooks::currentExceptionText());
    }
    if (!self || products.isEmpty())
        co_return;
    auto dialog = showPosWeightCalculatorDialog(this, currencyPrefix(), cartProvider().state().priceTier, products);
    const std::optional<WeighedProduct> weighed = co_await dialog;
    if (self && weighed)
        cartProvider().addProduct(weighed->product, weighed->quantity);
}

QCoro::Task<> SaleTab::openHeldBills()
{
    QPointer<SaleTab> self(this);
    auto sheet = showPosHeldBillsSheet(this, currencyPrefix());
    const std::optional<PosHeldBillModel> held = co_await sheet;
    // Closing the sheet without a bill gives no value, and the cart then stays as it was.
    if (self && held)
        cartProvider().loadFromHold(*held);
}

QCoro::Task<> SaleTab::openRegister()
{
    auto dialog = showPosShiftRegisterDialog(this, currencyPrefix());
    // There is no result to use: a shift opened or closed in the dialog reaches the register chip
    // through the shifts' signal.
    co_await dialog;
}

void SaleTab::openQuickAdd(const QString& barcode)
{
    // The rail's current category goes along, so the sheet knows where the cashier was when asking
    // for a new item.
    QuickAddItemSheet::open(this, barcode, m_rail->selectedCategory());
}

// Gives the scanning code its handles on this tab. The hooks can be kept and called later, so they
// hold a guarded pointer, and a call after the tab is gone does nothing.
CounterScanHooks SaleTab::scanHooks()
{
    QPointer<SaleTab> self(this);
    CounterScanHooks hooks;
    hooks.screen = this;
    hooks.clearSearch = [self] {
        if (self)
            self->m_search->clear();
    };
    hooks.focusSearch = [self] {
        if (self)
            self->m_search->setFocus();
    };
    hooks.openAddItem = [self](const QString& barcode) {
        if (self)
            self->openQuickAdd(barcode);
    };
    return hooks;
}

void SaleTab::handleScan(const QString& code)
{
    // A code handed to the tab goes straight to the scan handling with the same hooks as the
    // search field, without passing through the field's text.
    handleCounterScan(code, scanHooks());
}

} // namespace tv

#include "moc_sale_tab.cpp"
