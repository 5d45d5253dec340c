/*
 * Shows the stock list on the left and the chosen product with its movement history on the right,
 * and books, adds, edits and scans from there. Two page notifiers feed the two lists: the search
 * texts, the tab and the choice become queries, and the answers come back through changed to
 * showList and showHistory. Scrolling asks the notifiers for the rows in sight. The choice,
 * m_selected, is shared by both sides, and refreshDetail turns it into one of the three right-hand
 * pages. Widgets are built once and afterwards only filled, so the build methods must run before
 * any refresh.
 */
#include "desktop_inventory_master_detail_view.h"

#include "core/routing/router_provider.h"
#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/barcode_scanner_sheet.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/products/services/stock_desk_lines.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_book_page_notifier.h"
#include "features/products/state/stock_file_watch.h"
#include "features/products/state/stock_figures_notifier.h"
#include "features/products/state/stock_movement_page_notifier.h"
#include "features/products/state/stock_movements_notifier.h"
#include "features/products/widgets/quick_stock_dialog.h"
#include "features/products/widgets/stock_attribute_manager_sheet.h"
#include "features/products/widgets/stock_desk_list_model.h"
#include "features/products/widgets/stock_figures_retry.h"
#include "features/products/widgets/stock_history_model.h"
#include "features/products/widgets/stock_report_options_sheet.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// These two do not come from KitTheme, so a label coloured with them needs no restyling when the
// theme changes.
const QColor kDeskGreen(0x16, 0xA3, 0x4A);
const QColor kDeskRed(0xDC, 0x26, 0x26);

// Styles now and again after every change of theme.
void styled(QObject* receiver, const std::function<void()>& restyle)
{
    restyle();
    KitTheme::follow(receiver, restyle);
}

// The name must be set before styled() runs, because the style sheet is addressed to it. Selecting
// by name also keeps the border and the background off the labels inside the card, which a rule
// without a selector would pass on to them.
QFrame* card(const char* name, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QLatin1String(name));
    styled(box, [box] {
        const ThemeColors& c = KitTheme::colors();
        box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                               .arg(box->objectName(), c.card.name(), c.fieldBorder.name()));
    });
    return box;
}

// The icon is a picture already drawn in the theme's primary colour, so it is made anew at each
// change of theme. With no text on the button, the tip also serves as the name a screen reader
// speaks.
QToolButton* toolButton(IconKind icon, const QString& tip, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIconSize(QSize(22, 22));
    b->setMinimumSize(36, 36);
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    styled(b, [b, icon] { b->setIcon(makeIcon(icon, KitTheme::colors().primary, 22)); });
    return b;
}

// Replaces the label's whole style sheet, so the transparent background has to be repeated each
// time, and a weight set earlier is lost unless bold is asked for again.
void colour(QLabel* label, const QColor& c, bool bold)
{
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;%2").arg(c.name(), bold ? QStringLiteral(" font-weight: bold;") : QString()));
}

// The layout makes inner a child of the new box, so inner may be passed without a parent. What
// comes back is the box: a stack that shows it has to be given that and not inner.
QWidget* centred(QWidget* inner, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(inner, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

// Built from the id and not the name, so renaming a product leaves its key as it was.
QString avatarKey(const ProductModel& product)
{
    return EntityMediaService::entityKey(MediaKind::product, product.id);
}

} // namespace

// Both panes are built before the signals are connected, since the slots write to their widgets.
// The signals tell only of later changes, so the closing refreshSummary() and refresh() fill the
// screen with what the providers hold already.
DesktopInventoryMasterDetailView::DesktopInventoryMasterDetailView(QWidget* parent)
    : QWidget(parent), m_page(new StockBookPageNotifier(AppContext::current(), stock_desk::queryOf({}, stock_desk::Tab::allItems), this)),
      // No product is chosen yet: a history of none, answered by the index at once.
      m_historyPage(new StockMovementPageNotifier(AppContext::current(), StockMovementQuery{.productId = QString()}, this))
{
    setObjectName("desktopInventoryMasterDetailView");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildListPane());
    row->addWidget(buildRightPane(), 1);

    connect(m_page, &Notifier::changed, this, &DesktopInventoryMasterDetailView::showList);
    // Every write of the store (a sale's stock, an edit, an import's batch) is published there.
    // A booking publishes the product whose stock it moved: its history is read again too.
    new StockFileWatch(AppContext::current(), m_page, [this] { m_page->invalidate(); });
    // A watch of its own, because each keeps its own stamp: the list beginning a read must not
    // count as the history having seen the same write.
    new StockFileWatch(AppContext::current(), m_historyPage, [this] { m_historyPage->invalidate(); });
    // This is also the way out of the loading circle: refreshDetail asks the store to hold a
    // missing product, and the store's publish runs refreshDetail once more, which then finds it.
    connect(&productsProvider(), &Notifier::changed, this, &DesktopInventoryMasterDetailView::refreshDetail);
    // With nothing chosen m_selected equals no id, so a change to a product touches the detail
    // only when that product is the one on show.
    connect(&productsProvider(), &ProductNotifier::productChanged, this, [this](const ProductModel& p) {
        if (m_selected == p.id)
            refreshDetail();
    });
    // The history page is the receiver here, so the connection ends when the page is destroyed.
    connect(&stockMovementsProvider(), &Notifier::changed, m_historyPage, [this] { m_historyPage->invalidate(); });
    connect(m_historyPage, &Notifier::changed, this, &DesktopInventoryMasterDetailView::showHistory);
    connect(&stockFiguresProvider(AppContext::current().scope()), &Notifier::changed, this,
            &DesktopInventoryMasterDetailView::refreshSummary);
    // The currency symbol is written into the finished texts and handed to the list model, so the
    // figures, the rows and the price line all have to be set again.
    connect(&currencyProvider(), &Notifier::changed, this, [this] {
        refreshSummary();
        refresh();
    });
    KitTheme::follow(this, [this] { scheduleRefresh(); });
    // Chip 0 is the one for all items, the tab that the first query of m_page was built with.
    markChosenChip(m_tabChips, 0);
    refreshSummary();
    refresh();
}

DesktopInventoryMasterDetailView::~DesktopInventoryMasterDetailView() = default;

// Reports no least width, so the layout around this view may make it narrower than its children's
// hints add up to. The height is still the one the layout works out.
QSize DesktopInventoryMasterDetailView::minimumSizeHint() const
{
    return {0, QWidget::minimumSizeHint().height()};
}

// Fills three things that other methods address by position: m_shortcuts, m_tabChips and the pages
// of m_listStates. Adding or moving an entry in one of them means changing the numbers used with
// it.
QWidget* DesktopInventoryMasterDetailView::buildListPane()
{
    auto* pane = new QWidget(this);
    pane->setObjectName("stockDeskListPane");
    // The list keeps its width while the window allows; on the narrowest frame it gives some up.
    pane->setMaximumWidth(kListPaneWidth);
    pane->setMinimumWidth(300);
    pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    styled(pane, [pane] {
        const ThemeColors& c = KitTheme::colors();
        pane->setStyleSheet(QStringLiteral("#stockDeskListPane { background: %1; border-right: 1px solid %2; }").arg(c.surface.name(), c.fieldBorder.name()));
    });
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(8);
    QFrame* valueCard = card("stockDeskValueCard", pane);
    auto* valueColumn = new QVBoxLayout(valueCard);
    valueColumn->setContentsMargins(10, 8, 10, 8);
    m_valueTitle = textLabel(translate(QStringLiteral("Stock Value")), "bodyMedium", valueCard);
    m_value = textLabel(QString(), "bodyLarge", valueCard);
    m_value->setStyleSheet(QStringLiteral("font-weight: bold; background: transparent;"));
    m_value->setObjectName("stockDeskValue");
    // The figure is stock times the selling price, and says so: a shop reads a value as its cost otherwise.
    m_valueBasis = textLabel(translate(QStringLiteral("at selling price")), "bodySmall", valueCard);
    m_valueBasis->setObjectName("stockDeskValueBasis");
    m_valueBasis->setWordWrap(true);
    valueColumn->addWidget(m_valueTitle);
    valueColumn->addWidget(m_value);
    valueColumn->addWidget(m_valueBasis);
    auto* retry = new StockFiguresRetry(valueCard);
    retry->setObjectName("stockDeskFiguresRetry");
    valueColumn->addWidget(retry);
    QFrame* healthCard = card("stockDeskHealthCard", pane);
    auto* healthColumn = new QVBoxLayout(healthCard);
    healthColumn->setContentsMargins(10, 8, 10, 8);
    // Left blank here: refreshSummary chooses the title together with the figure, as it depends on
    // whether any item is low.
    m_healthTitle = textLabel(QString(), "bodyMedium", healthCard);
    m_healthTitle->setObjectName("stockDeskHealthTitle");
    m_health = textLabel(QString(), "bodyLarge", healthCard);
    m_health->setObjectName("stockDeskHealth");
    healthColumn->addWidget(m_healthTitle);
    healthColumn->addWidget(m_health);
    figures->addWidget(valueCard, 1);
    figures->addWidget(healthCard, 1);
    column->addLayout(figures);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(4);
    m_listSearch = new QLineEdit(pane);
    m_listSearch->setObjectName("stockDeskSearch");
    m_listSearch->setPlaceholderText(translate(QStringLiteral("Search name, Urdu, barcode, SKU, rack...")));
    m_listSearch->setClearButtonEnabled(true);
    m_listSearch->setMinimumHeight(52);
    // Runs at each keystroke. Trimming makes "rice " and "rice" the same search, so a space after
    // a word does not change what is asked. The text is stored first, since refreshList builds its
    // query from m_listQuery.
    connect(m_listSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_listQuery = text.trimmed();
        refreshList();
    });
    searchRow->addWidget(m_listSearch, 1);
    m_scan = toolButton(IconKind::qrCode, translate(QStringLiteral("Scan Barcode")), "stockDeskScan", pane);
    // A slot cannot wait for a coroutine, so the task is started on its own. scan() therefore has
    // to check for itself that the view still exists when it goes on.
    connect(m_scan, &QToolButton::clicked, this, [this] { startDetached(scan()); });
    searchRow->addWidget(m_scan);
    column->addLayout(searchRow);

    auto* shortcuts = new QWidget(pane);
    auto* flow = new FlowLayout(shortcuts, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    struct Shortcut {
        const char* label;
        const char* name;
    };
    // The order matters, as the connections below go by index: 0 opens the report, 1 to 4 the
    // attribute lists, 5 the barcode studio and 6 the bulk entry.
    for (const Shortcut& s : {Shortcut{"Stock Report", "stockDeskReport"}, Shortcut{"Categories", "stockDeskCategories"},
                              Shortcut{"Sub-Cat", "stockDeskSubCategories"}, Shortcut{"Brands", "stockDeskBrands"},
                              Shortcut{"Racks", "stockDeskRacks"}, Shortcut{"Barcode Studio", "stockDeskStudio"},
                              Shortcut{"Bulk Edit / CSV", "stockDeskBulk"}}) {
        KitButton* chip = chipButton(translate(QString::fromLatin1(s.label)), shortcuts);
        chip->setObjectName(QLatin1String(s.name));
        flow->addWidget(chip);
        m_shortcuts.append(chip);
    }
    connect(m_shortcuts[0], &QPushButton::clicked, this, &DesktopInventoryMasterDetailView::showStockReport);
    // In the order of chips 1 to 4: for i = 2 the type "brand" goes to m_shortcuts[3], the Brands
    // chip. The type is captured as a QString of its own, so each chip keeps its value after the
    // loop.
    const char* lists[] = {"category", "sub_category", "brand", "rack"};
    for (int i = 0; i < 4; ++i)
        connect(m_shortcuts[i + 1], &QPushButton::clicked, this,
                [this, type = QString::fromLatin1(lists[i])] { StockAttributeManagerSheet::open(this, type); });
    connect(m_shortcuts[5], &QPushButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/barcode-studio"))); });
    connect(m_shortcuts[6], &QPushButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/inventory/bulk-entry"))); });
    column->addWidget(shortcuts);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(6);
    // The chips get their texts in refreshSummary, because the second one carries the low-stock
    // count. Their order is relied on there and in setTab: 0 for all items, 1 for low stock.
    for (const stock_desk::Tab tab : {stock_desk::Tab::allItems, stock_desk::Tab::lowStock}) {
        KitButton* chip = chipButton(QString(), pane);
        chip->setObjectName(tab == stock_desk::Tab::allItems ? "stockDeskAllTab" : "stockDeskLowTab");
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tabs->addWidget(chip, 1);
        m_tabChips.append(chip);
        connect(chip, &QPushButton::clicked, this, [this, tab] { setTab(tab); });
    }
    column->addLayout(tabs);

    // showList picks the pages of this stack by number, in the order they are added: 0 the loading
    // circle, 1 the empty notice, 2 the error text, 3 the list.
    m_listStates = new QStackedWidget(pane);
    m_listStates->addWidget(centred(new Spinner(32), m_listStates));
    auto* empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto* box = new QLabel(empty);
    box->setAlignment(Qt::AlignCenter);
    styled(box, [box] { box->setPixmap(makeIcon(IconKind::warehouse, KitTheme::colors().bodyMedium, 48).pixmap(48, 48)); });
    emptyColumn->addWidget(box);
    auto* none = textLabel(translate(QStringLiteral("No stock items found")), "bodyLarge", empty, Qt::AlignCenter);
    none->setObjectName("stockDeskListEmpty");
    emptyColumn->addWidget(none);
    emptyColumn->addStretch(1);
    m_listStates->addWidget(empty);
    // Made without a parent, as the stack becomes its parent when it is added. The text is set by
    // showList when a read fails.
    m_listError = textLabel(QString(), "bodyMedium", nullptr, Qt::AlignCenter);
    m_listError->setObjectName("stockDeskListError");
    m_listError->setWordWrap(true);
    m_listStates->addWidget(m_listError);
    m_listModel = new StockDeskListModel(this);
    m_productList = new QListView;
    m_productList->setObjectName("stockDeskList");
    m_productList->setModel(m_listModel);
    m_productList->setItemDelegate(new StockDeskRowDelegate(m_productList));
    // Every row has the same height: the view need not measure each of many thousands.
    m_productList->setUniformItemSizes(true);
    m_productList->setMouseTracking(true);
    m_productList->setFrameShape(QFrame::NoFrame);
    m_productList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Shared by the mouse (clicked) and the keyboard (activated). Where the platform lets a click
    // activate too, select() runs twice with the same id, which leaves the same choice.
    const auto choose = [this](const QModelIndex& index) { select(index.data(StockDeskListModel::IdRole).toString()); };
    connect(m_productList, &QListView::clicked, this, choose);
    connect(m_productList, &QListView::activated, this, choose);
    // Scrolling is what moves the stretch held by m_page. The rows first in sight cause no
    // scrolling, so showList asks for those itself.
    connect(m_productList->verticalScrollBar(), &QScrollBar::valueChanged, this, &DesktopInventoryMasterDetailView::readShownRows);
    m_listStates->addWidget(m_productList);
    column->addWidget(m_listStates, 1);

    auto* add = new KitButton(translate(QStringLiteral("+ ADD ITEM")), ButtonKind::filled, pane);
    add->setObjectName("stockDeskAddItem");
    connect(add, &QPushButton::clicked, this, [this] { startDetached(addItem()); });
    column->addWidget(add);
    return pane;
}

// refreshDetail switches these three pages by their widgets and not by index, so their order in
// the stack does not matter: the prompt while nothing is chosen, the circle while the product is
// fetched, and the detail.
QWidget* DesktopInventoryMasterDetailView::buildRightPane()
{
    m_right = new QStackedWidget(this);
    m_right->setObjectName("stockDeskRightPane");
    m_right->setMinimumWidth(0);

    m_emptyState = new QWidget(m_right);
    m_emptyState->setObjectName("stockDeskEmptyState");
    auto* column = new QVBoxLayout(m_emptyState);
    column->addStretch(1);
    auto* icon = new QLabel(m_emptyState);
    icon->setAlignment(Qt::AlignCenter);
    styled(icon, [icon] { icon->setPixmap(makeIcon(IconKind::warehouse, KitTheme::colors().bodyMedium, 84).pixmap(84, 84)); });
    column->addWidget(icon);
    auto* prompt = textLabel(translate(QStringLiteral("Select a stock item to view history")), "title", m_emptyState, Qt::AlignCenter);
    prompt->setObjectName("stockDeskPickPrompt");
    prompt->setWordWrap(true);
    column->addWidget(prompt);
    auto* hint = textLabel(translate(QStringLiteral("Choose any item from the left list or add a new stock item")), "bodyMedium", m_emptyState,
                           Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addStretch(1);
    m_right->addWidget(m_emptyState);

    // Keeps the box around the spinner, not the spinner, because setCurrentWidget accepts only a
    // widget that is itself a page of the stack.
    m_loading = centred(new Spinner(32), m_right);
    m_right->addWidget(m_loading);
    m_detail = buildDetail();
    m_right->addWidget(m_detail);
    return m_right;
}

// Makes the widgets with empty texts; refreshDetail fills them for the chosen product and
// showHistory fills the list. Nothing built here depends on a product, so choosing another one
// builds no widgets.
QWidget* DesktopInventoryMasterDetailView::buildDetail()
{
    auto* pane = new QWidget(m_right);
    pane->setObjectName("stockDeskDetail");
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_avatar = new EntityAvatar(EntityAvatar::Params{.fallbackIcon = IconKind::warehouse, .radius = 26}, pane);
    m_avatar->setObjectName("stockDeskAvatar");
    header->addWidget(m_avatar);
    m_name = textLabel(QString(), "title", pane);
    m_name->setObjectName("stockDeskName");
    m_name->setWordWrap(true);
    header->addWidget(m_name, 1);
    QToolButton* edit = toolButton(IconKind::settings, translate(QStringLiteral("Edit Item")), "stockDeskEdit", pane);
    connect(edit, &QToolButton::clicked, this, [this] { startDetached(editItem()); });
    header->addWidget(edit);
    QToolButton* label = toolButton(IconKind::printer, translate(QStringLiteral("Print Barcode Label")), "stockDeskLabel", pane);
    // The product is looked up at the click, so the studio is given its values of that moment.
    // With nothing chosen, or a product the store does not find, the button does nothing.
    connect(label, &QToolButton::clicked, this, [this] {
        const std::optional<ProductModel> product = m_selected ? productsProvider().productById(*m_selected) : std::nullopt;
        if (product)
            startDetached(routerProvider().push(QStringLiteral("/barcode-studio"), QVariantMap{{"product", QVariant::fromValue(*product)}}));
    });
    header->addWidget(label);
    column->addLayout(header);

    m_prices = textLabel(QString(), "bodyMedium", pane);
    m_prices->setObjectName("stockDeskPrices");
    m_prices->setWordWrap(true);
    column->addWidget(m_prices);
    m_attributes = textLabel(QString(), "bodyMedium", pane);
    m_attributes->setObjectName("stockDeskAttributes");
    m_attributes->setWordWrap(true);
    column->addWidget(m_attributes);

    m_stockCard = card("stockDeskStockCard", pane);
    auto* stockColumn = new QVBoxLayout(m_stockCard);
    stockColumn->setContentsMargins(12, 8, 12, 8);
    m_stock = textLabel(QString(), "title", m_stockCard);
    m_stock->setObjectName("stockDeskStock");
    m_stockCaption = textLabel(translate(QStringLiteral("Stock In Hand")), "bodyMedium", m_stockCard);
    stockColumn->addWidget(m_stock);
    stockColumn->addWidget(m_stockCaption);
    column->addWidget(m_stockCard);

    auto* searchRow = new QHBoxLayout;
    m_historySearch = new QLineEdit(pane);
    m_historySearch->setObjectName("stockDeskHistorySearch");
    m_historySearch->setPlaceholderText(translate(QStringLiteral("Search stock in/out history...")));
    m_historySearch->setClearButtonEnabled(true);
    m_historySearch->setMinimumHeight(52);
    // The new text reaches the history through refreshDetail, which puts it into the movement
    // query. While nothing is chosen it is only stored, and is used once a product is.
    connect(m_historySearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_historyQuery = text.trimmed();
        refreshDetail();
    });
    searchRow->addWidget(m_historySearch, 1);
    QToolButton* reload = toolButton(IconKind::refresh, translate(QStringLiteral("Refresh movements")), "stockDeskRefresh", pane);
    connect(reload, &QToolButton::clicked, this, &DesktopInventoryMasterDetailView::refreshStockData);
    searchRow->addWidget(reload);
    column->addLayout(searchRow);

    auto* heads = new QHBoxLayout;
    heads->setContentsMargins(12, 0, 12, 0);
    // A tone marks the two amount columns: their heads are coloured and set to the trailing edge.
    // The heads without one stay in the normal colour and alignment and are only made bold.
    struct Head {
        const char* text;
        int weight;
        std::optional<QColor> tone;
    };
    // The weights are the ones the row delegate publishes, so that the heads share out the width
    // in the same proportions as the columns beneath them.
    for (const Head& h : {Head{"DATE & TIME", StockHistoryRowDelegate::kColumnWeights[0], std::nullopt},
                          Head{"DETAILS / NOTES", StockHistoryRowDelegate::kColumnWeights[1], std::nullopt},
                          Head{"IN / BUY", StockHistoryRowDelegate::kColumnWeights[2], kDeskGreen},
                          Head{"OUT / SELL", StockHistoryRowDelegate::kColumnWeights[3], kDeskRed}}) {
        auto* head = textLabel(translate(QString::fromLatin1(h.text)), "bodyMedium", pane, h.tone ? Qt::AlignTrailing | Qt::AlignVCenter : Qt::Alignment{});
        head->setWordWrap(true);
        head->setMinimumWidth(0);
        // With the width hint ignored, only the weights decide how wide a head is. Otherwise a
        // long translation would widen its own column and shift the heads away from the rows; as
        // it is, the text wraps.
        head->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        if (h.tone)
            colour(head, *h.tone, true);
        else
            head->setStyleSheet(QStringLiteral("font-weight: bold;"));
        heads->addWidget(head, h.weight);
    }
    column->addLayout(heads);

    // Page 0 is the notice that there are no movements and page 1 the list; showHistory selects
    // them by these numbers.
    m_historyStates = new QStackedWidget(pane);
    auto* none = textLabel(translate(QStringLiteral("No stock movements recorded yet")), "bodyMedium", nullptr, Qt::AlignCenter);
    none->setObjectName("stockDeskHistoryEmpty");
    none->setWordWrap(true);
    m_historyStates->addWidget(none);
    m_historyModel = new StockHistoryModel(this);
    m_historyList = new QListView;
    m_historyList->setObjectName("stockDeskHistory");
    m_historyList->setModel(m_historyModel);
    m_historyList->setItemDelegate(new StockHistoryRowDelegate(m_historyList));
    m_historyList->setUniformItemSizes(true);
    m_historyList->setFrameShape(QFrame::NoFrame);
    m_historyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_historyList->setSelectionMode(QAbstractItemView::NoSelection);
    connect(m_historyList->verticalScrollBar(), &QScrollBar::valueChanged, this, &DesktopInventoryMasterDetailView::readShownHistory);
    m_historyStates->addWidget(m_historyList);
    column->addWidget(m_historyStates, 1);

    auto* bottom = new QHBoxLayout;
    auto* in = new KitButton(translate(QStringLiteral("IN / BUY")), ButtonKind::filled, IconKind::arrowDown, pane);
    in->setObjectName("stockDeskIn");
    in->setStyleSheet(QStringLiteral("background: %1;").arg(kDeskGreen.name()));
    auto* out = new KitButton(translate(QStringLiteral("OUT / SELL")), ButtonKind::danger, IconKind::arrowUp, pane);
    out->setObjectName("stockDeskOut");
    // Equal stretch and no least width let the two buttons share the row evenly, however long
    // their translated texts are.
    for (KitButton* b : {in, out}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumWidth(0);
        bottom->addWidget(b, 1);
    }
    connect(in, &QPushButton::clicked, this, [this] { startDetached(showQuickStockDialog(true)); });
    connect(out, &QPushButton::clicked, this, [this] { startDetached(showQuickStockDialog(false)); });
    column->addLayout(bottom);
    return pane;
}

void DesktopInventoryMasterDetailView::setTab(stock_desk::Tab tab)
{
    // Stored before refreshList, which reads m_tab to build the query.
    m_tab = tab;
    // Restyling the chips costs a style pass: done when the tab changes, not per keystroke.
    markChosenChip(m_tabChips, m_tab == stock_desk::Tab::allItems ? 0 : 1);
    refreshList();
}

void DesktopInventoryMasterDetailView::select(const QString& productId)
{
    // An index whose IdRole holds no value turns into an empty string on its way here; the choice
    // made before then stays.
    if (productId.isEmpty())
        return;
    m_selected = productId;
    // The model is told directly, so the mark in the list moves without the list being read again.
    m_listModel->setSelectedId(productId);
    refreshDetail();
}

QList<ProductModel> DesktopInventoryMasterDetailView::listed() const
{
    return m_listModel->products();
}

QList<StockMovement> DesktopInventoryMasterDetailView::history() const
{
    return m_historyModel->movements();
}

QWidget* DesktopInventoryMasterDetailView::rightPane() const
{
    return m_right->currentWidget();
}

void DesktopInventoryMasterDetailView::scheduleRefresh()
{
    m_refreshCall.request();
}

void DesktopInventoryMasterDetailView::refresh()
{
    refreshList();
    refreshDetail();
}

// Runs whenever the figures or the currency change. The figures come from the provider's aggregate
// and not from the rows in the list, so neither the search nor the stretch held affects them.
void DesktopInventoryMasterDetailView::refreshSummary()
{
    const QueryState<StockFigures>& figures = stockFiguresProvider(AppContext::current().scope()).state();
    // Figures not read yet, or a file that could not be read, claim no stock and no health.
    if (!figures.value || figures.status == QueryState<StockFigures>::Status::error) {
        m_value->setText(StockFiguresRetry::unreadText());
        m_healthTitle->setText(translate(QStringLiteral("Stock Health")));
        m_health->setText(StockFiguresRetry::unreadText());
        colour(m_health, kDeskGreen, true);
        return;
    }
    const int low = figures.value->lowStock;
    m_value->setText(stock_desk::amount(currencyProvider().state().symbol(), figures.value->value));
    if (low == 0) {
        m_healthTitle->setText(translate(QStringLiteral("Stock Health")));
        m_health->setText(translate(QStringLiteral("Optimal")));
        colour(m_health, kDeskGreen, true);
    } else {
        m_healthTitle->setText(translate(QStringLiteral("Low Stock Alerts")));
        m_health->setText(QString::number(low) + u' ' + translate(QStringLiteral("Items Low")));
        colour(m_health, kDeskRed, true);
    }
    m_tabChips[0]->setText(translate(QStringLiteral("All Items")));
    // With three items low this reads "Low Stock (3)" and the card above "3 Items Low". The number
    // is added after translating, so the phrase looked up stays the same for every count.
    m_tabChips[1]->setText(translate(QStringLiteral("Low Stock")) + QStringLiteral(" (%1)").arg(low));
}

void DesktopInventoryMasterDetailView::refreshList()
{
    // showList follows even if the query is the same as before: a currency change comes this way
    // too, and the rows must still take the new symbol.
    m_page->setQuery(stock_desk::queryOf(m_listQuery, m_tab));
    showList();
}

// Chooses the page of the list stack from the state of m_page, testing the error first, then the
// lack of an answer, then a total of zero. It is called for each change of the page as well as
// from refreshList, so it has to give the same result when run again on the same state.
void DesktopInventoryMasterDetailView::showList()
{
    const QString symbol = currencyProvider().state().symbol();
    const QueryState<StockBookPage>& page = m_page->state();
    if (page.status == QueryState<StockBookPage>::Status::error) {
        // The model is given no page here and below, so it stops drawing on m_page while the error
        // or the circle is shown.
        m_listModel->setPage(nullptr, symbol, m_selected.value_or(QString()));
        m_listError->setText(translate(QStringLiteral("Error:")) + u' ' + translate(QStringLiteral("The stock list could not be read on this PC.")));
        m_listStates->setCurrentIndex(2);
        return;
    }
    // A new read keeps the rows in sight; only a first read shows the circle.
    if (!m_page->hasAnswer()) {
        m_listModel->setPage(nullptr, symbol, m_selected.value_or(QString()));
        m_listStates->setCurrentIndex(0);
        return;
    }
    const bool empty = m_page->total() == 0;
    m_listModel->setPage(m_page, symbol, m_selected.value_or(QString()));
    m_listStates->setCurrentIndex(empty ? 1 : 3);
    if (empty)
        return;
    // Has to follow setPage, as indexAt can find only rows the model already has. A new answer
    // need not move the scroll bar, so the scrolling connection alone would not ask for these
    // rows.
    readShownRows();
    if (!m_selected)
        chooseFirstLater();
}

// Finds the first and last row in sight by probing a point just inside the top and bottom edges of
// the viewport, and passes them to m_page, which decides whether a read is needed. With no row at
// the top there is nothing to ask for.
void DesktopInventoryMasterDetailView::readShownRows()
{
    const QModelIndex top = m_productList->indexAt(QPoint(1, 1));
    if (!top.isValid())
        return;
    const QModelIndex bottom = m_productList->indexAt(QPoint(1, m_productList->viewport()->height() - 2));
    // When the rows end above the lower edge, the second probe finds none, and the last row is
    // taken as a third of a stretch below the top one.
    m_page->show(top.row(), bottom.isValid() ? bottom.row() : top.row() + StockBookPageNotifier::kStretch / 3);
}

void DesktopInventoryMasterDetailView::chooseFirstLater()
{
    // Requested instead of calling select() here, as showList may be running inside a change of
    // m_page, and select() goes on to refresh the whole detail.
    m_firstChoiceCall.request();
}

// Tests the choice again, because the user may have picked a product since showList made the
// request. The first row may also have no product to give, and then nothing is chosen.
void DesktopInventoryMasterDetailView::chooseFirst()
{
    if (const ProductModel* first = m_listModel->productAt(0); !m_selected && first)
        select(first->id);
}

// Brings the right side in line with m_selected. Having no choice leads to the prompt, a product
// not in memory to the circle and a request to the store, and one in memory to the filled detail.
// It is safe to call repeatedly, as it only sets texts and passes on a query that may be
// unchanged.
void DesktopInventoryMasterDetailView::refreshDetail()
{
    if (!m_selected) {
        m_right->setCurrentWidget(m_emptyState);
        return;
    }
    // The chosen product is read by its id on the worker; the store says when it holds it.
    const std::optional<ProductModel> found = productsProvider().productInMemory(*m_selected);
    if (!found) {
        // Takes the rows of the product shown before out of the model, so history() does not
        // return them while the new one is awaited.
        m_historyModel->setRows({}, 0, Clock::instance().now());
        m_right->setCurrentWidget(m_loading);
        startDetached(productsProvider().hold({*m_selected}));
        return;
    }
    const ProductModel& p = *found;
    const QString symbol = currencyProvider().state().symbol();
    m_avatar->setName(p.name);
    m_avatar->setEntityKeyName(avatarKey(p));
    m_avatar->setPhotoUrl(p.imageUrl);
    m_name->setText(p.name);
    m_prices->setText(stock_desk::priceLine(p, symbol));
    const std::optional<QString> attributes = stock_desk::attributeLine(p);
    // Hidden when there are no attributes, so the layout leaves no blank line between the prices
    // and the stock card.
    m_attributes->setVisible(attributes.has_value());
    m_attributes->setText(attributes.value_or(QString()));
    const QColor tone = stock_desk::isLow(p) ? kDeskRed : kDeskGreen;
    m_stock->setText(stock_desk::itemsText(p.stockOnHand()));
    colour(m_stock, tone, true);
    colour(m_stockCaption, tone, false);

    // An unchanged query reads nothing, so an edit of the product's name or price does not cause a
    // history read from here. The locale is part of the query, which makes a change of language a
    // new one. This has to come before showHistory, which compares the rows held with the query
    // set here.
    m_historyPage->setQuery({.productId = p.id, .search = m_historyQuery, .locale = shownLocale()});
    showHistory();
    m_right->setCurrentWidget(m_detail);
}

void DesktopInventoryMasterDetailView::showHistory()
{
    const std::optional<StockMovementPage>& page = m_historyPage->state().value;
    // Another product's or another search's rows are not shown while this one's are read.
    const bool current = page && page->query == m_historyPage->query();
    // Counts as zero until the answer belongs to the present query, which keeps rows of the former
    // one out of the model.
    const int count = current ? int(page->total) : 0;
    // The model gets a function and not the rows: it looks each one up in the history page when
    // needed, and that gives null for a row whose stretch is not held.
    m_historyModel->setRows([history = m_historyPage](int row) { return history->at(row); }, count, Clock::instance().now());
    // The notice needs an answer to this very query. After a new search the count is 0 with
    // current false, so page 1 stays, with no rows; an answer of 0 then brings page 0, and an
    // answer of 12 keeps page 1.
    m_historyStates->setCurrentIndex(current && count == 0 ? 0 : 1);
    readShownHistory();
}

// The counterpart of readShownRows for the movements, called on scrolling and after each answer.
// An answer can lead to another read from here if the rows in sight lie outside the stretch it
// brought.
void DesktopInventoryMasterDetailView::readShownHistory()
{
    const QModelIndex top = m_historyList->indexAt(QPoint(1, 1));
    if (!top.isValid())
        return;
    const QModelIndex bottom = m_historyList->indexAt(QPoint(1, m_historyList->viewport()->height() - 2));
    // With kStretch at 300, a top row of 40 and no row at the lower edge, rows 40 to 140 are asked
    // for.
    m_historyPage->show(top.row(), bottom.isValid() ? bottom.row() : top.row() + StockMovementPageNotifier::kStretch / 3);
}

// The history is invalidated outright because its file watch stays silent when the file took no
// write, and the refresh button must read again even then. The reload is not waited for: refresh()
// shows what is held now, and the store's publish brings the rest.
void DesktopInventoryMasterDetailView::refreshStockData()
{
    startDetached(productsProvider().reload());
    m_historyPage->invalidate();
    refresh();
}

QCoro::Task<> DesktopInventoryMasterDetailView::showQuickStockDialog(bool stockIn)
{
    const std::optional<ProductModel> product = m_selected ? productsProvider().productById(*m_selected) : std::nullopt;
    if (!product)
        co_return;
    // Taken before the wait, since the view can be destroyed while the dialog is open. After
    // co_await only self may be used, and only once it has been tested; the same holds for the
    // other coroutines below.
    const QPointer<DesktopInventoryMasterDetailView> self(this);
    const StockDirection direction = stockIn ? StockDirection::stockIn : StockDirection::stockOut;
    QPointer<AppDialog> dialog = new QuickStockDialog(*product, direction, currencyProvider().state().symbol(), window());
    const bool booked = co_await openAndAwaitAccepted(dialog);
    // A dialog closed without booking changed nothing, so nothing is read again.
    if (booked && self)
        self->refreshStockData();
}

QCoro::Task<> DesktopInventoryMasterDetailView::addItem()
{
    const QPointer<DesktopInventoryMasterDetailView> self(this);
    auto editor = routerProvider().push(QStringLiteral("/inventory/add"));
    // The editor's result is not looked at, so the stock is refreshed after a cancelled entry too.
    co_await std::move(editor);
    if (self)
        self->refreshStockData();
}

QCoro::Task<> DesktopInventoryMasterDetailView::editItem()
{
    // Without a product this must stop here: the route below is the one for adding, and only the
    // product in extra tells it which item to edit.
    const std::optional<ProductModel> product = m_selected ? productsProvider().productById(*m_selected) : std::nullopt;
    if (!product)
        co_return;
    const QPointer<DesktopInventoryMasterDetailView> self(this);
    const QVariantMap extra{{"product", QVariant::fromValue(*product)}};
    auto editor = routerProvider().push(QStringLiteral("/inventory/add"), extra);
    co_await std::move(editor);
    if (self)
        self->refreshStockData();
}

QCoro::Task<> DesktopInventoryMasterDetailView::scan()
{
    const QPointer<DesktopInventoryMasterDetailView> self(this);
    auto sheet = showUniversalBarcodeScanner(this);
    const std::optional<QString> code = co_await std::move(sheet);
    // No code means the scanner was closed without reading one; the search and the choice are then
    // left alone.
    if (!code || !self)
        co_return;
    // The field's own change stores the trimmed code as the search.
    self->m_listSearch->setText(*code);
    // The product is resolved through the store and not the list, which may still be reading the
    // new search. A code that matches nothing keeps the former choice, with the list narrowed to
    // the code.
    if (const std::optional<ScanMatch> match = productsProvider().resolveScannedCode(*code))
        self->select(match->product.id);
}

void DesktopInventoryMasterDetailView::showStockReport()
{
    StockReportOptionsSheet::open(this, StockReportWording::desk(), QStringLiteral("My Business"));
}

} // namespace tv

#include "moc_desktop_inventory_master_detail_view.cpp"
