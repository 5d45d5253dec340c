/*
 * Shows the stock book: five tabs over three pages, with one list serving the All Items, Low Stock
 * and Expire tabs. Searches, chips and tabs change m_filter or the tab index and call refresh(),
 * which turns them into a query for m_page; its changed signal comes back to showPage(), which
 * fills the model and picks the list, empty, loading or failed view. Scrolling tells the page
 * notifiers which rows are in sight. Store writes invalidate the item page at once, while profit
 * and movements are marked stale and read again only when they show. The page builders make the
 * notifiers, so they must run before the constructor connects them.
 */
#include "inventory_screen.h"

#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/clock.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/products/state/item_attributes_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_figures_notifier.h"
#include "features/products/state/product_sales_notifier.h"
#include "features/products/state/stock_book_page_notifier.h"
#include "features/products/state/stock_file_watch.h"
#include "features/products/state/stock_movement_page_notifier.h"
#include "features/products/state/stock_movements_notifier.h"
#include "features/products/state/stock_profit_notifier.h"
#include "features/products/widgets/desktop_inventory_master_detail_view.h"
#include "features/products/widgets/product_options_sheet.h"
#include "features/products/widgets/product_profit_tab.h"
#include "features/products/widgets/stock_book_list_model.h"
#include "features/products/widgets/stock_figures_retry.h"
#include "features/products/widgets/stock_movement_list_model.h"
#include "features/products/widgets/stock_attribute_manager_sheet.h"
#include "features/products/widgets/stock_report_options_sheet.h"
#include "features/shell/widgets/books_strip.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tv {

namespace {

// Reaches the pill's style sheet through QColor::name(), which writes it as "#dc2626".
const QColor kStockOut(0xDC, 0x26, 0x26);

// The button carries no text, so the tip doubles as its accessible name; without it a screen
// reader would have nothing to say. The icon is drawn white to stand on the app bar.
QToolButton* barTool(IconKind icon, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setIcon(makeIcon(icon, Qt::white, 24));
    b->setIconSize(QSize(24, 24));
    b->setMinimumSize(40, 40);
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    return b;
}

} // namespace

// The order matters. The pages are built first because they create m_page and m_movementPage, the
// bottom bar and m_narrow are set before showLayoutFor() uses them, and only then are the signals
// connected and the first refresh run.
InventoryScreen::InventoryScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("inventoryScreen");
    auto* content = new QWidget;
    content->setObjectName("inventoryContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new AppBar(translate(QStringLiteral("Stock Book")), content);
    connect(m_bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    QToolButton* studio = barTool(IconKind::qrCode, translate(QStringLiteral("Barcode & Label Studio")), m_bar);
    studio->setObjectName("inventoryStudio");
    QToolButton* bulk = barTool(IconKind::upload, translate(QStringLiteral("Quick Bulk Entry / CSV")), m_bar);
    bulk->setObjectName("inventoryBulkEntry");
    QToolButton* lists = barTool(IconKind::category, translate(QStringLiteral("Categories, Units, Brands & Racks")), m_bar);
    lists->setObjectName("inventoryAttributes");
    QToolButton* report = barTool(IconKind::pdf, translate(QStringLiteral("PDF Report")), m_bar);
    report->setObjectName("inventoryReport");
    // addWidget appends, so the tools follow whatever the bar's row already holds, in the order
    // given here.
    if (auto* row = qobject_cast<QHBoxLayout*>(m_bar->layout())) {
        row->addWidget(studio);
        row->addWidget(bulk);
        row->addWidget(lists);
        row->addWidget(report);
    }
    connect(report, &QToolButton::clicked, this, [this] { StockReportOptionsSheet::open(this); });
    connect(lists, &QToolButton::clicked, this, [this] { StockAttributeManagerSheet::open(this); });
    // push() is a task: startDetached lets it run on by itself, so the click handler returns at
    // once.
    connect(studio, &QToolButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/barcode-studio"))); });
    connect(bulk, &QToolButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/inventory/bulk-entry"))); });
    column->addWidget(m_bar);

    m_tabs = new QTabBar(content);
    m_tabs->setObjectName("inventoryTabs");
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    // The order here is what profitTab, lowStockTab, expiringTab and movementsTab count by, so a
    // tab moved here must move there too. Adding the first tab already emits currentChanged;
    // refresh() is connected further down, so it does not run on a half-built screen.
    for (const char* label : {"All Items", "Product Profit", "Low Stock", "Expire", "Movements"})
        m_tabs->addTab(translate(QString::fromLatin1(label)));
    column->addWidget(m_tabs);

    // refresh() picks the page by number: 0 is the item list, 1 the profit tab, 2 the movements.
    // Keep the order in which they are added.
    m_pages = new QStackedWidget(content);
    m_pages->addWidget(buildItemsPage());
    m_profit = new ProductProfitTab(m_pages);
    // Writes the same m_filter.search as the field on the items page, so a search typed here also
    // narrows the item list.
    connect(m_profit, &ProductProfitTab::searchEdited, this, [this](const QString& text) {
        m_filter.search = text;
        refresh();
    });
    m_pages->addWidget(m_profit);
    m_pages->addWidget(buildMovementsPage());
    column->addWidget(m_pages, 1);
    // Must exist before showLayoutFor() runs, which looks up the navigation strip inside it.
    m_bottom = buildBottomBar();
    column->addWidget(m_bottom);

    // The narrow layout is the whole column built above: bar, tabs, pages and bottom bar.
    // showLayoutFor() shows either this or the desktop view.
    m_narrow = content;
    // Not a stack: a hidden layout must not ask for its width, so the window can narrow to a phone's.
    m_layouts = new QWidget;
    m_layouts->setObjectName("inventoryLayouts");
    auto* layouts = new QVBoxLayout(m_layouts);
    layouts->setContentsMargins(0, 0, 0, 0);
    layouts->setSpacing(0);
    layouts->addWidget(content);
    m_frame = new DesktopLayoutScaffold(m_layouts, QStringLiteral("/inventory"), translate(QStringLiteral("Stock Book")), this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_frame);
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, &InventoryScreen::showLayoutFor);
    // framedChanged tells only of later changes, so the state the frame has now is applied once by
    // hand.
    showLayoutFor(m_frame->isFramed());

    connect(m_tabs, &QTabBar::currentChanged, this, &InventoryScreen::refresh);
    // Goes to showPage() and not to refresh(): an answer only needs showing, while refresh() would
    // set the query again for each one.
    connect(m_page, &Notifier::changed, this, &InventoryScreen::showPage);
    // Every write of the store (a sale's stock, an edit, an import's batch, a booking) is published
    // there: the list is read again, and the history when it shows.
    new StockFileWatch(AppContext::current(), m_page, [this] { m_page->invalidate(); });
    // Only marks the history stale unless it is in sight, so a run of sales does not read it again
    // behind another tab.
    new StockFileWatch(AppContext::current(), m_movementPage, [this] { refreshMovements(); });
    connect(&currencyProvider(), &Notifier::changed, this, &InventoryScreen::refreshSummary);
    connect(&stockFiguresProvider(AppContext::current().scope()), &Notifier::changed, this, &InventoryScreen::refreshSummary);
    // refresh() ends in showPage(), which hands the new symbol to the rows; on the profit tab it
    // also passes through fillProfit(). The total above the list is covered by refreshSummary().
    connect(&currencyProvider(), &Notifier::changed, this, &InventoryScreen::refresh);
    connect(&stockMovementsProvider(), &Notifier::changed, this, &InventoryScreen::refreshMovements);
    connect(m_movementPage, &Notifier::changed, this, &InventoryScreen::showMovements);
    // Sales that change behind another tab need no work here, since refresh() calls fillProfit()
    // whenever the profit tab is chosen.
    connect(&productSalesProvider(), &Notifier::changed, this, [this] {
        if (m_tabs->currentIndex() == profitTab)
            fillProfit();
    });
    refreshSummary();
    refresh();
    // Sets the movements page to its true starting state; until then the stack would show its
    // first page, "No stock movements yet.", before anything was read.
    showMovements();
    // The catalogue's lists (their store made here on first use, its starter lists written) give
    // the category chips a turn later: the first build paints the list without waiting for them.
    // A timer, not a queued call: the turn takes in what waits (input, paints) before it runs.
    auto* later = new QTimer(this);
    later->setSingleShot(true);
    // The provider is first touched inside the timer, the connection included, because asking for
    // it is what makes the store. The timer is a child of the screen, so a screen closed before
    // the turn comes takes it along and nothing runs.
    connect(later, &QTimer::timeout, this, [this, later] {
        later->deleteLater();
        connect(&itemAttributesProvider(), &Notifier::changed, this, &InventoryScreen::refreshCategories);
        refreshCategories();
    });
    later->start(0);
}

// Builds the page shared by the three item tabs and creates m_model, m_page and m_list on the way.
// The stack m_listStates is filled as 0 loading, 1 empty, 2 list, 3 failed, and showPage() chooses
// by those numbers.
QWidget* InventoryScreen::buildItemsPage()
{
    auto* page = new QWidget;
    page->setObjectName("inventoryItemsPage");
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);

    auto* countRow = new QHBoxLayout;
    m_count = textLabel(QString(), "bodyMedium", page);
    m_count->setObjectName("inventoryCount");
    m_pill = textLabel(QString(), "bodyMedium", page);
    m_pill->setObjectName("inventoryPill");
    m_pill->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kStockOut.name()));
    m_value = textLabel(QString(), "bodyMedium", page);
    m_value->setObjectName("inventoryStockValue");
    m_value->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The figure counts each item at its selling price, not at cost: said beside it.
    auto* valueBasis = textLabel(translate(QStringLiteral("at selling price")), "bodySmall", page);
    valueBasis->setObjectName("inventoryStockValueBasis");
    countRow->addWidget(m_count, 1);
    countRow->addWidget(m_pill);
    countRow->addWidget(m_value);
    countRow->addWidget(valueBasis);
    auto* figuresRetry = new StockFiguresRetry(page);
    figuresRetry->setObjectName("inventoryFiguresRetry");
    countRow->addWidget(figuresRetry);
    column->addLayout(countRow);

    m_search = new QLineEdit(page);
    m_search->setObjectName("inventorySearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Search name, Urdu, barcode, SKU, rack\u2026")));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(40);
    column->addWidget(m_search);
    // Runs at each change of the text, the clear button included. refresh() leaves the old rows in
    // sight until the answer for the new text arrives.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter.search = text;
        refresh();
    });

    // Straight to the master lists the item filters draw on.
    auto* lists = new QWidget(page);
    lists->setObjectName("inventoryListChips");
    auto* listRow = new FlowLayout(lists);
    listRow->setContentsMargins(0, 0, 0, 0);
    for (AttributeType type : {AttributeType::category, AttributeType::subCategory, AttributeType::brand, AttributeType::rack}) {
        KitButton* chip = chipButton(StockAttributeManagerSheet::tabLabel(type), lists);
        chip->setObjectName(QStringLiteral("inventoryList_") + toText(type));
        listRow->addWidget(chip);
        m_listChips.append(chip);
        // The type's text names the tab on which the sheet opens, so each chip lands on its own
        // list.
        connect(chip, &QPushButton::clicked, this, [this, type] { StockAttributeManagerSheet::open(this, toText(type)); });
    }
    column->addWidget(lists);

    m_categoryBox = new QWidget(page);
    m_categoryBox->setObjectName("inventoryCategories");
    m_categoryRow = new FlowLayout(m_categoryBox);
    m_categoryRow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_categoryBox);

    m_thresholdBox = new QWidget(page);
    m_thresholdBox->setObjectName("inventoryThresholds");
    auto* thresholds = new FlowLayout(m_thresholdBox);
    thresholds->setContentsMargins(0, 0, 0, 0);
    // "All" comes first and holds no limit, so chip i stands for kThresholds[i - 1]; refresh()
    // counts on that shift when it marks the chosen chip. A limit of 0 reads "Qty 0", while a
    // limit of 5 would read "<= 5".
    QList<std::pair<QString, std::optional<int>>> choices{{translate(QStringLiteral("All")), std::nullopt}};
    for (int limit : stock_book::kThresholds)
        choices.append({limit == 0 ? translate(QStringLiteral("Qty")) + QStringLiteral(" 0") : QStringLiteral("<= %1").arg(limit), limit});
    for (const auto& [label, limit] : choices) {
        KitButton* chip = chipButton(label, m_thresholdBox);
        chip->setObjectName(QStringLiteral("inventoryThreshold%1").arg(limit ? QString::number(*limit) : QStringLiteral("All")));
        thresholds->addWidget(chip);
        m_thresholdChips.append(chip);
        // limit comes from a structured binding, which a lambda cannot capture plainly before
        // C++20, hence the copy by name. An empty limit lifts the threshold.
        connect(chip, &QPushButton::clicked, this, [this, limit = limit] {
            m_filter.threshold = limit;
            refresh();
        });
    }
    column->addWidget(m_thresholdBox);

    m_listStates = new QStackedWidget(page);
    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new Spinner(32, loading), 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    m_listStates->addWidget(loading);

    m_empty = textLabel(QString(), "bodyLarge", nullptr, Qt::AlignCenter);
    m_empty->setObjectName("inventoryEmpty");
    m_listStates->addWidget(m_empty);

    m_model = new StockBookListModel(this);
    // Starts with a blank query; the constructor's first refresh() sets the real one from the tab
    // and the filter.
    m_page = new StockBookPageNotifier(AppContext::current(), StockBookQuery{}, this);
    m_list = new QListView;
    m_list->setObjectName("inventoryList");
    m_list->setModel(m_model);
    // Every row is three lines: the view need not measure each of many thousands.
    m_list->setUniformItemSizes(true);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setSpacing(4);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    // Each scroll step reports the rows now in sight, so the notifier can read the stretch they
    // belong to.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &InventoryScreen::readShownRows);
    m_listStates->addWidget(m_list);

    auto* failed = new QWidget;
    failed->setObjectName("inventoryFailed");
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch(1);
    failedColumn->addWidget(textLabel(translate(QStringLiteral("No connection")), "title", failed, Qt::AlignCenter));
    failedColumn->addWidget(textLabel(translate(QStringLiteral("Showing cached stock data")), "bodyMedium", failed, Qt::AlignCenter));
    auto* retry = new KitButton(translate(QStringLiteral("Retry")), ButtonKind::outlined, failed);
    retry->setObjectName("inventoryRetry");
    // Asks for the same query again. The outcome comes back through the changed signal, and
    // showPage() then leaves this view or stays on it.
    connect(retry, &QPushButton::clicked, this, [this] { m_page->invalidate(); });
    failedColumn->addWidget(retry, 0, Qt::AlignHCenter);
    failedColumn->addStretch(1);
    m_listStates->addWidget(failed);
    column->addWidget(m_listStates, 1);
    return page;
}

// Returns the state stack itself as the page. Its pages go in as empty, reading, failed, list, the
// same order as the enum in showMovements(); change both together. Also creates m_movementPage,
// which the constructor connects afterwards.
QWidget* InventoryScreen::buildMovementsPage()
{
    m_movementStates = new QStackedWidget;
    m_movementStates->setObjectName("inventoryMovementsPage");
    auto* empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto* none = textLabel(translate(QStringLiteral("No stock movements yet.")), "title", empty, Qt::AlignCenter);
    none->setObjectName("inventoryMovementsEmpty");
    emptyColumn->addWidget(none);
    emptyColumn->addWidget(textLabel(translate(QStringLiteral("Use Stock In / Stock Out to record movements.")), "bodyMedium", empty, Qt::AlignCenter));
    emptyColumn->addStretch(1);
    m_movementStates->addWidget(empty);
    auto* reading = new QWidget;
    reading->setObjectName("inventoryMovementsLoading");
    auto* readingColumn = new QVBoxLayout(reading);
    readingColumn->addStretch(1);
    readingColumn->addWidget(new Spinner(32, reading), 0, Qt::AlignHCenter);
    readingColumn->addStretch(1);
    m_movementStates->addWidget(reading);
    auto* failed = new QWidget;
    failed->setObjectName("inventoryMovementsFailed");
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch(1);
    failedColumn->addWidget(textLabel(translate(QStringLiteral("The stock movements could not be read on this PC.")), "bodyLarge", failed,
                                      Qt::AlignCenter));
    auto* retry = new KitButton(translate(QStringLiteral("Retry")), ButtonKind::outlined, failed);
    retry->setObjectName("inventoryMovementsRetry");
    connect(retry, &QPushButton::clicked, this, [this] { m_movementPage->invalidate(); });
    failedColumn->addWidget(retry, 0, Qt::AlignHCenter);
    failedColumn->addStretch(1);
    m_movementStates->addWidget(failed);
    m_movementModel = new StockMovementListModel(this);
    m_movementPage = new StockMovementPageNotifier(AppContext::current(), StockMovementQuery{}, this);
    m_movements = new QListView;
    m_movements->setObjectName("inventoryMovements");
    m_movements->setModel(m_movementModel);
    // One row measured for all: a big shop's history lists at once.
    m_movements->setUniformItemSizes(true);
    // A view does not own its delegate, so the list is given as parent to have the delegate
    // deleted with it.
    m_movements->setItemDelegate(new StockMovementRowDelegate(m_movements));
    m_movements->setWordWrap(true);
    m_movements->setSpacing(4);
    m_movements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_movements->verticalScrollBar(), &QScrollBar::valueChanged, this, &InventoryScreen::readShownMovements);
    m_movementStates->addWidget(m_movements);
    return m_movementStates;
}

QWidget* InventoryScreen::buildBottomBar()
{
    auto* bottom = new QWidget;
    bottom->setObjectName("inventoryBottom");
    bottom->setProperty("tvBottomBar", true);
    auto* column = new QVBoxLayout(bottom);
    column->setContentsMargins(4, 4, 4, 4);
    auto* addRow = new QHBoxLayout;
    addRow->addStretch(1);
    auto* add = new KitButton(translate(QStringLiteral("ADD ITEM")), ButtonKind::filled, IconKind::personAdd, bottom);
    add->setObjectName("inventoryAddItem");
    connect(add, &QPushButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/inventory/add"))); });
    addRow->addWidget(add);
    column->addLayout(addRow);

    auto* nav = new QWidget(bottom);
    // showLayoutFor() finds the strip by this name and uses the result without testing it for
    // null, so the name must stay the same in both places.
    nav->setObjectName("inventoryNavigation");
    auto* row = new QHBoxLayout(nav);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The STOCK entry carries no route, unlike its neighbours: it stands for the book already
    // open.
    addBooksStripButtons(row, nav, QStringLiteral("inventoryNav_"),
                         {{"CASH", IconKind::cash, "/cash_book"}, {"STOCK", IconKind::warehouse, nullptr},
                          {"BILL", IconKind::receipt, "/pos"}, {"STAFF", IconKind::people, "/staff_book"},
                          {"EXPENSE", IconKind::chart, "/expense_book"}});
    column->addWidget(nav);
    return bottom;
}

// Switches between the narrow column and the desktop view, both of which sit in m_layouts. The
// desktop view is kept once made, so going back and forth between window widths does not build it
// again.
void InventoryScreen::showLayoutFor(bool framed)
{
    // In the frame the desktop stock view takes the page; it is built the first time it is wanted.
    if (framed && !m_desk) {
        m_desk = new DesktopInventoryMasterDetailView(m_layouts);
        m_layouts->layout()->addWidget(m_desk);
    }
    // The layout that shows comes first: the one hidden hands its keyboard focus on to it, where a
    // hidden field would otherwise keep it.
    QWidget* shown = framed ? static_cast<QWidget*>(m_desk) : m_narrow;
    // Null when the screen starts unframed, as no desktop view has been made yet; hence the test
    // before hiding.
    QWidget* hidden = framed ? m_narrow : m_desk;
    shown->setVisible(true);
    if (hidden)
        hidden->setVisible(false);
    // The movements page belongs to the narrow layout, so a read held back while that was hidden
    // may be due now. It has to follow the setVisible calls, because the check looks at whether
    // m_narrow is hidden.
    fillMovementsIfShown();
    m_bar->setBackVisible(!framed);
    m_bottom->findChild<QWidget*>("inventoryNavigation")->setVisible(!framed);
}

// isHidden() tells whether the view was itself hidden, not whether it is on screen, so the answer
// is right even before the window is first shown.
bool InventoryScreen::showsDesktopView() const
{
    return m_desk && !m_desk->isHidden();
}

// The profit and movements tabs also give allItems, so refresh() has a valid item query to set
// while the profit tab is in front.
StockBookTab InventoryScreen::itemTab() const
{
    switch (m_tabs->currentIndex()) {
    case lowStockTab:
        return StockBookTab::lowStock;
    case expiringTab:
        return StockBookTab::expiring;
    default:
        return StockBookTab::allItems;
    }
}

// Builds the chips anew only when the names differ, but refreshes each time so that the chosen
// chip is marked. The old chips are deleted on the spot; that works because a chip's own click
// calls refresh() and never this method.
void InventoryScreen::refreshCategories()
{
    QStringList names;
    for (const ItemAttributeModel& a : itemAttributesProvider().ofType(AttributeType::category))
        names << a.name;
    // With an empty catalogue both lists are empty and equal on the first call; the second test
    // still gets the "All Categories" chip made.
    if (names != m_categories || m_categoryChips.isEmpty()) {
        m_categories = names;
        qDeleteAll(m_categoryChips);
        m_categoryChips.clear();
        QStringList labels{translate(QStringLiteral("All Categories"))};
        labels += names;
        for (int i = 0; i < labels.size(); ++i) {
            // Chosen by the stored name; shown in the language where it is one of the app's own.
            KitButton* chip = chipButton(i == 0 ? labels[i] : translate(labels[i]), m_categoryBox);
            chip->setObjectName(QStringLiteral("inventoryCategory%1").arg(i));
            m_categoryRow->addWidget(chip);
            m_categoryChips.append(chip);
            // Chip 0 means no category, so the names start at chip 1.
            const std::optional<QString> category = i == 0 ? std::nullopt : std::optional<QString>(labels[i]);
            connect(chip, &QPushButton::clicked, this, [this, category] {
                // The chosen category again clears the choice.
                m_filter.category = category && m_filter.category == category ? std::nullopt : category;
                refresh();
            });
        }
    }
    refresh();
}

void InventoryScreen::refreshSummary()
{
    const QueryState<StockFigures>& state = stockFiguresProvider(AppContext::current().scope()).state();
    // Not read yet, or the read failed: no figure is shown as if it were one.
    const std::optional<StockFigures> figures = state.loaded() || state.isLoading() ? state.value : std::nullopt;
    const int low = figures ? figures->lowStock : 0;
    m_tabs->setTabText(lowStockTab, translate(QStringLiteral("Low Stock")) + (low > 0 ? QStringLiteral(" (%1)").arg(low) : QString()));
    m_value->setText(figures ? currencyProvider().state().symbol() + u' ' +
                                   QLocale(QLocale::English).toString(qint64(std::trunc(figures->value.toDouble())))
                             : StockFiguresRetry::unreadText());
}

namespace {

// Takes only the search from the filter: the category and the threshold chosen on the item tabs do
// not narrow the profit list.
StockBookQuery profitQuery(const QString& search)
{
    StockBookQuery q;
    q.search = search;
    q.scope = product_lookup::Scope::picker;
    return q;
}

} // namespace

// True until the page and the total have both settled for the present search, and also before the
// profit tab was first opened. The null test must stay first, as it guards the calls after it;
// m_profitTotal is made together with m_profitPage and needs no test of its own.
bool InventoryScreen::isReadingProfit() const
{
    return !m_profitPage || m_profitStale || m_profitPage->state().isLoading() || !m_profitPage->answersQuery() ||
           m_profitTotal->state().isLoading();
}

// Does nothing until the tab has been opened once. Sales not loaded yet are passed as no value, so
// the tab can tell them from nothing sold.
void InventoryScreen::fillProfit()
{
    if (!m_profitPage)
        return;
    const ProductSalesState& sales = productSalesProvider().state();
    m_profit->fill(m_profitPage, m_profitTotal->state(), sales.loaded ? std::optional(sales.sold) : std::nullopt, currencyProvider().state().symbol());
}

// The one place where the tab and m_filter become what is shown. Anything that changes either
// calls this: it picks the page, marks the chips, sets the queries and then shows what is already
// held, while later answers arrive through the notifiers.
void InventoryScreen::refresh()
{
    const int tab = m_tabs->currentIndex();
    // Low Stock and Expire fall to page 0 with All Items; they differ only in the query set below.
    m_pages->setCurrentIndex(tab == profitTab ? 1 : tab == movementsTab ? 2 : 0);
    fillMovementsIfShown();
    // The item list is hidden behind the movements and is chosen afresh when its tab is back.
    if (tab == movementsTab)
        return;
    // This branch does not return: the item query is set below as well, so the list already
    // follows the search when its tab is back.
    if (tab == profitTab) {
        AppContext& context = AppContext::current();
        if (!m_profitPage) {
            // Read once the tab first shows: a stock book opened on its items reads no profit.
            m_profitPage = new StockBookPageNotifier(context, profitQuery(m_filter.search), this);
            m_profitTotal = newStockProfitNotifier(context, this);
            // A write of the store reads the stretch in sight and the total again, once the tab shows.
            new StockFileWatch(context, m_profitPage, [this] {
                m_profitStale = true;
                if (m_tabs->currentIndex() == profitTab)
                    refresh();
            });
            connect(m_profitPage, &Notifier::changed, this, [this] {
                if (m_tabs->currentIndex() == profitTab)
                    fillProfit();
            });
            connect(m_profitTotal, &Notifier::changed, this, [this] {
                if (m_tabs->currentIndex() == profitTab)
                    fillProfit();
            });
        } else if (std::exchange(m_profitStale, false)) {
            // The flag is read and cleared in one step, so each round of writes is read again once
            // and not at every refresh.
            m_profitPage->invalidate();
            m_profitTotal->invalidate();
        }
        m_profitPage->setQuery(profitQuery(m_filter.search));
        // Shows what is held now; the two notifiers fill the tab again when their answers come.
        fillProfit();
    }

    const StockBookTab shownTab = itemTab();
    m_thresholdBox->setVisible(shownTab == StockBookTab::lowStock);
    for (int i = 0; i < m_thresholdChips.size(); ++i) {
        // Undoes the shift made by the leading "All" chip: chip 1 is kThresholds[0].
        const std::optional<int> limit = i == 0 ? std::nullopt : std::optional<int>(stock_book::kThresholds[i - 1]);
        if (limit == m_filter.threshold)
            markChosenChip(m_thresholdChips, i);
    }
    // Stays in sight with an empty list as long as a category is chosen, so the choice can still
    // be undone there.
    m_categoryBox->setVisible(!m_categories.isEmpty() || m_filter.category);
    // Starts at the "All Categories" chip. With the names A and B, a filter on B is found at i = 1
    // and marks chip 2.
    int chosenCategory = 0;
    for (int i = 0; i < m_categories.size(); ++i)
        if (m_filter.category == m_categories[i])
            chosenCategory = i + 1;
    markChosenChip(m_categoryChips, chosenCategory);

    m_page->setQuery(stock_book::queryOf(shownTab, m_filter, Clock::instance().now()));
    // The answer may still be on its way, so the view is set now: the count turns to "Loading
    // items…" at once instead of keeping the last query's number.
    showPage();
}

// Tells four cases apart, and their order counts: a failed read, no answer yet, an answer to an
// earlier query, and the answer to this one. Only the last may put a number in the count or a
// warning in the pill.
void InventoryScreen::showPage()
{
    if (m_tabs->currentIndex() == movementsTab)
        return;
    const QString symbol = currencyProvider().state().symbol();
    const QueryState<StockBookPage>& page = m_page->state();
    // Cleared before any of the early returns, so a warning from the last tab cannot stay beside a
    // loading or failed list.
    m_pill->clear();
    if (page.status == QueryState<StockBookPage>::Status::error) {
        m_count->setText(translate(QStringLiteral("Not read")));
        m_model->setProducts({}, symbol, {});
        m_listStates->setCurrentIndex(3);
        return;
    }
    // A new read keeps the rows in sight; only a first read shows the circle.
    if (!m_page->hasAnswer()) {
        m_count->setText(translate(QStringLiteral("Loading items\u2026")));
        m_model->setProducts({}, symbol, {});
        m_listStates->setCurrentIndex(0);
        return;
    }
    const StockBookTab shownTab = itemTab();
    const int total = m_page->total();
    // Another tab's or search's answer: its rows stay in sight, its count is not this list's.
    if (!m_page->answersQuery()) {
        m_count->setText(translate(QStringLiteral("Loading items\u2026")));
        // An earlier answer without rows leaves nothing worth keeping in sight, and its "No items
        // found" would speak for the wrong query, so the circle shows instead.
        if (total == 0) {
            m_model->setProducts({}, symbol, {});
            m_listStates->setCurrentIndex(0);
        }
        return;
    }
    const QString noun = shownTab == StockBookTab::lowStock   ? QStringLiteral("low stock items")
                         : shownTab == StockBookTab::expiring ? QStringLiteral("expired items")
                                                              : QStringLiteral("items");
    m_count->setText(QString::number(total) + u' ' + translate(noun));
    if (total > 0 && shownTab == StockBookTab::lowStock)
        m_pill->setText(translate(QStringLiteral("\u26A0 Reorder needed")));
    if (total > 0 && shownTab == StockBookTab::expiring)
        m_pill->setText(translate(QStringLiteral("\u26A0 Expired Items")));

    // The model gets the notifier itself and not a list of rows, since only a part of a long list
    // need be held at a time.
    m_model->setPage(m_page, symbol, Clock::instance().now());
    if (total == 0) {
        m_empty->setText(translate(shownTab == StockBookTab::lowStock   ? QStringLiteral("\u2713 All stock levels OK")
                                   : shownTab == StockBookTab::expiring ? QStringLiteral("\u2713 No expired items")
                                                                        : QStringLiteral("No items found")));
        m_listStates->setCurrentIndex(1);
    } else {
        m_listStates->setCurrentIndex(2);
        // Filling the model need not move the scroll bar, so valueChanged cannot be relied on to
        // report the first rows.
        readShownRows();
    }
}

// Finds the first and last row in the viewport and tells m_page to have them ready. Called after
// each fill and at each scroll step.
void InventoryScreen::readShownRows()
{
    // Inside the rows' spacing, not on it.
    const int in = m_list->spacing() + 1;
    const QModelIndex top = m_list->indexAt(QPoint(in, in));
    // No row at the top means an empty list, so there is nothing to ask for.
    if (!top.isValid())
        return;
    // No row is found here when the list ends above the viewport's lower edge or the point falls
    // in a gap between rows. The end is then estimated: were kStretch 90, a top row of 40 would
    // ask for rows 40 to 70.
    const QModelIndex bottom = m_list->indexAt(QPoint(in, m_list->viewport()->height() - in));
    m_page->show(top.row(), bottom.isValid() ? bottom.row() : top.row() + StockBookPageNotifier::kStretch / 3);
}

// Marks first and reads second: if the history is out of sight the mark stays, and the read
// follows when its tab or the narrow layout comes back.
void InventoryScreen::refreshMovements()
{
    m_movementsStale = true;
    fillMovementsIfShown();
}

// Reads the history only when it is stale, its tab is chosen and the narrow layout is not hidden.
// Each event that can make one of these true calls here: a write, a change of tab, a change of
// layout.
void InventoryScreen::fillMovementsIfShown()
{
    if (!m_movementsStale || m_tabs->currentIndex() != movementsTab || m_narrow->isHidden())
        return;
    // Cleared before the read starts, so a write that comes while it runs sets the mark again and
    // is not lost.
    m_movementsStale = false;
    m_movementPage->invalidate();
}

void InventoryScreen::showMovements()
{
    // Follows the order in which buildMovementsPage() adds the pages to the stack.
    enum { empty, reading, failed, list };
    const QueryState<StockMovementPage>& state = m_movementPage->state();
    const int count = m_movementPage->total();
    // Rows out of the held stretch draw empty until their stretch arrives; names come with the rows.
    m_movementModel->setRows([page = m_movementPage](int row) { return page->at(row); }, count);
    // "No movements" only once the file said so; a later read keeps the rows in sight.
    if (state.status == QueryState<StockMovementPage>::Status::error)
        m_movementStates->setCurrentIndex(failed);
    else if (!m_movementPage->hasAnswer())
        m_movementStates->setCurrentIndex(reading);
    else
        m_movementStates->setCurrentIndex(count == 0 ? empty : list);
    // Without rows it returns at once, so it can be called in each of the four states.
    readShownMovements();
}

// Works for the history as readShownRows() does for the items. With a spacing of 4 the probe
// points lie 5 pixels in from the edges.
void InventoryScreen::readShownMovements()
{
    // Inside the rows' spacing, not on it.
    const int in = m_movements->spacing() + 1;
    const QModelIndex top = m_movements->indexAt(QPoint(in, in));
    if (!top.isValid())
        return;
    const QModelIndex bottom = m_movements->indexAt(QPoint(in, m_movements->viewport()->height() - in));
    m_movementPage->show(top.row(), bottom.isValid() ? bottom.row() : top.row() + StockMovementPageNotifier::kStretch / 3);
}

// Goes through the model's display role, so it gives the text the list itself is given to draw.
QString InventoryScreen::rowText(int row) const
{
    return m_model->data(m_model->index(row), Qt::DisplayRole).toString();
}

int InventoryScreen::movementRowCount() const
{
    return m_movementModel->rowCount();
}

QString InventoryScreen::movementRowText(int row) const
{
    return m_movementModel->data(m_movementModel->index(row), Qt::DisplayRole).toString();
}

// Gives the rows the page notifier holds at the moment, which can be fewer than the total shown in
// the count.
QList<ProductModel> InventoryScreen::listed() const
{
    return m_page->held();
}

// A row without a product in the model gives null, and the click or key press then has no effect.
void InventoryScreen::openRow(int row)
{
    if (const ProductModel* p = m_model->productAt(row))
        ProductOptionsSheet::open(*p, this);
}

} // namespace tv

#include "moc_inventory_screen.cpp"
