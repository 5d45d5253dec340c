/*
 * Puts products on the bill from a searchable grid, by typed or scanned code, or as a custom line.
 * Typed text and the chosen chip both end in search(), whose answer comes back through the
 * notifier's changed signal to showProducts, which picks the page and fills the model. Taps and
 * scans meet in addProductToBill, which stores the line in the draft, and the draft's changed
 * signal leads to refreshBill for the marks on the tiles. Dialogs and lookups are coroutines that
 * hold the pane by QPointer, since it may be gone when they resume.
 */
#include "new_bill_catalog_pane.h"

#include "features/products/state/counter_search_scroll.h"
#include "new_bill_catalog_delegate.h"
#include "new_bill_catalog_filter.h"
#include "new_bill_catalog_model.h"
#include "new_bill_catalog_variant_picker.h"
#include "scanned_slip_launch.h"

#include "features/pos/services/new_bill_draft.h"

#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/parsed_barcode_scan.h"
#include "core/widgets/barcode_scanner_sheet.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/entry_form/screens/stock_item_picker_screen.h"
#include "features/pos/services/bill_lookup.h"
#include "features/pos/services/counter_scan_decision.h"
#include "features/pos/services/new_bill_lines.h"
#include "core/app_context.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "features/printer/services/receipt_qr_helper.h"
#include "features/products/state/counter_search_notifier.h"
#include "features/products/state/item_attributes_notifier.h"
#include "features/products/state/product_categories_notifier.h"
#include "features/products/state/product_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <memory>
#include <numeric>

namespace tv {

using namespace std::chrono_literals;

namespace {

// The values are the page indexes of m_states, so buildProductArea must insert its pages in this
// order.
enum NewBillCatalogState { catalogLoading, catalogFailed, catalogList, catalogNoMatch };

// Active products holding the text, filed under the chip's category by id or by name.
product_lookup::Search searchOf(const QString& text, const QString& category)
{
    return {.text = text,
            .scope = product_lookup::Scope::counter,
            .category = category == kNewBillAllCategories ? QString() : category,
            .rule = product_lookup::CategoryRule::filed};
}

// A category chip. It paints its name itself: the names are the shop's own, not texts of the
// screen, and they are never translated.
class NewBillCategoryChip : public QPushButton {
public:
    // QPushButton's own text stays empty because the name is painted by hand, so screen readers
    // get it through the accessible name.
    NewBillCategoryChip(QString name, QWidget* parent) : QPushButton(parent), m_name(std::move(name))
    {
        setObjectName("newBillCategoryChip");
        setAccessibleName(m_name);
        setToolTip(m_name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    void setChosen(bool chosen)
    {
        m_chosen = chosen;
        update();
    }
    bool isChosen() const { return m_chosen; }
    // Leaves 14 pixels at each side of the name and 7 above and below. The minimum is the same
    // size, so a full row scrolls instead of squeezing its chips.
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(m_name) + 28, fontMetrics().height() + 14); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemeColors& colors = KitTheme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(m_chosen || hasFocus() ? colors.primary : colors.fieldBorder, hasFocus() ? 2 : 1));
        p.setBrush(m_chosen ? colors.primary : colors.card);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setPen(m_chosen ? colors.onPrimary : colors.onSurface);
        p.drawText(rect(), Qt::AlignCenter, m_name);
    }

private:
    QString m_name;
    bool m_chosen = false;
};

// With -1, which indexOf gives for a name that has no chip, none stays marked. The cast relies on
// the list holding nothing but the chips made in refreshChips.
void markChosenCategory(const QList<QAbstractButton*>& chips, qsizetype chosen)
{
    for (qsizetype i = 0; i < chips.size(); ++i)
        static_cast<NewBillCategoryChip*>(chips[i])->setChosen(i == chosen);
}

QString catalogSymbol()
{
    return currencyProvider().state().symbol();
}

} // namespace

// The three builders come first because the wiring below needs their widgets: the scroll bar of
// m_products and the row that refreshChips fills. m_categories must exist before refreshChips
// runs, which reads names from it. The last call fills the pane once without waiting for a signal.
NewBillCatalogPane::NewBillCatalogPane(NewBillDraft* draft, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_category(kNewBillAllCategories)
{
    setObjectName("newBillCatalogPane");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildSearchRow());
    column->addWidget(buildCategoryRow());
    column->addWidget(buildProductArea(), 1);

    m_found = new CounterSearchNotifier(AppContext::current(), searchOf(m_query, m_category), this);
    connect(m_found, &Notifier::changed, this, &NewBillCatalogPane::showProducts);
    askMoreNearTheEnd(*m_found, *m_products->verticalScrollBar());
    m_categories = new ProductCategoriesNotifier(AppContext::current(), this);
    connect(m_categories, &Notifier::changed, this, &NewBillCatalogPane::refreshChips);
    connect(&itemAttributesProvider(), &Notifier::changed, this, &NewBillCatalogPane::refreshChips);
    connect(m_draft, &NewBillDraft::changed, this, &NewBillCatalogPane::refreshBill);
    connect(&currencyProvider(), &Notifier::changed, this, &NewBillCatalogPane::refreshBill);
    connect(&posSettingsProvider(), &Notifier::changed, this, &NewBillCatalogPane::refreshBill);
    refreshProducts();
}

QWidget* NewBillCatalogPane::buildSearchRow()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("newBillSearchRow");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 12, 6);
    row->setSpacing(6);
    m_search = new QLineEdit(bar);
    m_search->setObjectName("newBillSearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Scan barcode (e.g. 5*8960...) or search item, SKU, brand...")));
    m_search->addAction(makeIcon(IconKind::qrCode, KitTheme::colors().bodyMedium, 20), QLineEdit::LeadingPosition);
    row->addWidget(m_search, 1);
    m_camera = new QToolButton(bar);
    m_camera->setObjectName("newBillCameraButton");
    m_camera->setIcon(makeIcon(IconKind::camera, KitTheme::colors().primary, 22));
    m_camera->setIconSize(QSize(22, 22));
    m_camera->setMinimumSize(36, 36);
    m_camera->setAutoRaise(true);
    m_camera->setToolTip(translate(QStringLiteral("Scan with Camera")));
    m_camera->setAccessibleName(m_camera->toolTip());
    row->addWidget(m_camera);
    auto* custom = new KitButton(translate(QStringLiteral("Custom")), ButtonKind::outlined, bar);
    custom->setObjectName("newBillCustomItem");
    row->addWidget(custom);
    auto* item = new KitButton(translate(QStringLiteral("Item")), ButtonKind::filled, bar);
    item->setObjectName("newBillAddInventory");
    row->addWidget(item);

    // The query is trimmed and lower-cased for the search only; Enter hands over the box's raw
    // text, so a code keeps its case.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text.trimmed().toLower();
        search();
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { handleBarcodeInput(m_search->text()); });
    connect(m_camera, &QToolButton::clicked, this, [this] { startDetached(scanWithCamera()); });
    connect(custom, &QPushButton::clicked, this, [this] { startDetached(showCustomItemDialog()); });
    connect(item, &QPushButton::clicked, this, [this] { startDetached(addInventoryItem()); });
    return bar;
}

QWidget* NewBillCatalogPane::buildCategoryRow()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("newBillCategoryScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // It scrolls sideways by the wheel and follows the focus; a bar would only crowd the row.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipRow = new QWidget(scroll);
    m_chipRow->setObjectName("newBillCategoryChips");
    m_chipLayout = new QHBoxLayout(m_chipRow);
    m_chipLayout->setContentsMargins(12, 2, 12, 6);
    m_chipLayout->setSpacing(6);
    // Chips are inserted at their own index before this stretch, so it stays last and keeps a
    // short row at the lead.
    m_chipLayout->addStretch(1);
    scroll->setWidget(m_chipRow);
    // One row of chips that scrolls sideways; its height is a chip's and the bar's.
    const NewBillCategoryChip sample(QStringLiteral("All"), nullptr);
    // The 8 is made up of the chip row's margins, 2 above and 6 below.
    scroll->setFixedHeight(sample.sizeHint().height() + 8);
    return scroll;
}

QWidget* NewBillCatalogPane::buildProductArea()
{
    m_states = new QStackedWidget(this);
    m_states->setObjectName("newBillProductArea");

    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new Spinner(32, loading), 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    m_states->insertWidget(catalogLoading, loading);

    auto* failed = new QWidget;
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch(1);
    m_error = textLabel(QString(), "bodyLarge", failed, Qt::AlignCenter);
    m_error->setObjectName("newBillProductsError");
    failedColumn->addWidget(m_error);
    failedColumn->addStretch(1);
    m_states->insertWidget(catalogFailed, failed);

    m_model = new NewBillCatalogModel(this);
    m_delegate = new NewBillCatalogDelegate(this);
    m_products = new QListView;
    m_products->setObjectName("newBillProducts");
    m_products->setModel(m_model);
    m_products->setItemDelegate(m_delegate);
    // One size for every tile: the view places them by arithmetic and paints only those in sight.
    m_products->setUniformItemSizes(true);
    m_products->setViewMode(QListView::ListMode);
    m_products->setFlow(QListView::LeftToRight);
    m_products->setWrapping(true);
    m_products->setResizeMode(QListView::Adjust);
    m_products->setMovement(QListView::Static);
    m_products->setSelectionMode(QAbstractItemView::SingleSelection);
    m_products->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_products->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_products->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_products->setFrameShape(QFrame::NoFrame);
    m_products->setContentsMargins(8, 4, 8, 8);
    // Mouse and resize events arrive at the viewport, key presses at the list itself, so
    // eventFilter has to watch both.
    m_products->viewport()->installEventFilter(this);
    m_products->installEventFilter(this);
    m_states->insertWidget(catalogList, m_products);

    auto* none = new QWidget;
    auto* noneColumn = new QVBoxLayout(none);
    noneColumn->addStretch(1);
    m_noMatch = textLabel(QString(), "bodyLarge", none, Qt::AlignCenter);
    m_noMatch->setObjectName("newBillNoMatch");
    noneColumn->addWidget(m_noMatch);
    auto* asCustom = new KitButton(translate(QStringLiteral("Add as Custom Bill Item")), ButtonKind::outlined, none);
    asCustom->setObjectName("newBillAddAsCustom");
    connect(asCustom, &QPushButton::clicked, this, [this] { startDetached(showCustomItemDialog()); });
    noneColumn->addWidget(asCustom, 0, Qt::AlignHCenter);
    noneColumn->addStretch(1);
    m_states->insertWidget(catalogNoMatch, none);
    return m_states;
}

void NewBillCatalogPane::setBillCategories(QStringList names)
{
    m_billCategories = std::move(names);
    refreshChips();
}

void NewBillCatalogPane::selectCategory(const QString& name)
{
    if (m_category == name)
        return;
    m_category = name;
    markChosenCategory(m_chips, m_chipNames.indexOf(name));
    search();
}

// Several signals lead here, so an unchanged list of names returns early and the chips on screen
// keep their focus. After a rebuild the mark is set again from m_category, because new chips start
// unmarked.
void NewBillCatalogPane::refreshChips()
{
    QStringList names{kNewBillAllCategories};
    names += newBillCategoryNames(m_billCategories, itemAttributesProvider().state(), m_categories->names());
    if (names == m_chipNames)
        return;
    m_chipNames = names;
    qDeleteAll(m_chips);
    m_chips.clear();
    for (int i = 0; i < names.size(); ++i) {
        // "All" is the screen's word; the categories are the shop's own names.
        auto* chip = new NewBillCategoryChip(i == 0 ? translate(names[i]) : names[i], m_chipRow);
        // Carries the untranslated name, which for "All" can differ from the painted one.
        chip->setProperty("category", names[i]);
        connect(chip, &QPushButton::clicked, this, [this, name = names[i]] { selectCategory(name); });
        m_chipLayout->insertWidget(i, chip);
        m_chips.append(chip);
    }
    markChosenCategory(m_chips, m_chipNames.indexOf(m_category));
}

void NewBillCatalogPane::refreshProducts()
{
    refreshChips();
    showProducts();
}

bool NewBillCatalogPane::isSearching() const
{
    return m_found->state().isLoading() || !m_found->hasAnswer();
}

int NewBillCatalogPane::searchLimit() const
{
    return m_found->search().limit;
}

// Each search carries both the text and the category, so changing one keeps the other.
void NewBillCatalogPane::search()
{
    m_found->setSearch(searchOf(m_query, m_category));
}

void NewBillCatalogPane::showProducts()
{
    const QueryState<CounterSearchAnswer>& found = m_found->state();
    // The status is looked at only when there is no value at all: a failed or running search that
    // still has an earlier answer leaves that answer on screen.
    if (!found.value) {
        if (found.status == QueryState<CounterSearchAnswer>::Status::error) {
            m_error->setText(translate(QStringLiteral("Error loading products: %1")).arg(translate(QStringLiteral("the stored product list could not be read"))));
            m_states->setCurrentIndex(catalogFailed);
        } else {
            m_states->setCurrentIndex(catalogLoading);
        }
        return;
    }
    // While the next answer is read, the last one stays on screen.
    const QList<ProductModel>& products = found.value->products;
    if (products.isEmpty()) {
        // The text is taken from the answer, not from the box, where more may have been typed
        // since.
        m_noMatch->setText(translate(QStringLiteral("No products match \"%1\"")).arg(found.value->asked.text));
        m_states->setCurrentIndex(catalogNoMatch);
        m_model->setProducts({}, {});
        return;
    }
    // The positions are simply 0, 1, 2 and so on, which keeps the order of the answer.
    QList<int> positions(products.size());
    std::iota(positions.begin(), positions.end(), 0);
    m_model->setProducts(products, std::move(positions));
    m_states->setCurrentIndex(catalogList);
    refreshBill();
}

// Adds up the quantities per product id, so lines of 2 and 1.5 for two variations of one product
// mark its tile "x3.5". Lines without a product id belong to no tile. The map is made afresh each
// time, so a product taken off the bill loses its mark.
void NewBillCatalogPane::refreshBill()
{
    QHash<QString, double> onBill;
    for (const TransactionItem& line : m_draft->items())
        if (line.productId)
            onBill[*line.productId] += line.quantity;
    m_model->setBill(std::move(onBill), {catalogSymbol(), m_draft->priceTier(), posSettingsProvider().state().showUrduNames});
}

// Shares the width out over just enough columns that no cell is wider than the largest tile and
// its gap, 225. For a width of 1000 that is (1000 + 224) / 225 = 5 columns of 200. The height
// stays 186.
void NewBillCatalogPane::layoutGrid()
{
    // The view places its items as though its scroll bar showed: the columns leave it room.
    const int bar = m_products->verticalScrollBar()->sizeHint().width();
    // maximumViewportSize() is the room without scroll bars, so the bar's width comes off whether
    // it shows or not, and the column count does not jump when it appears.
    const int width = qMax(1, m_products->maximumViewportSize().width() - bar - 1);
    const int step = NewBillCatalogDelegate::kTileMaxWidth + NewBillCatalogDelegate::kTileGap;
    const int columns = qMax(1, (width + step - 1) / step);
    const QSize cell(qMax(80, width / columns), NewBillCatalogDelegate::kTileHeight + NewBillCatalogDelegate::kTileGap);
    // Delegate and view must get the same cell, and both before doItemsLayout(), or the tiles
    // would be painted for a size other than their places.
    m_delegate->setTileCell(cell);
    m_products->setGridSize(cell);
    m_products->doItemsLayout();
    m_products->viewport()->update();
}

void NewBillCatalogPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutGrid();
}

void NewBillCatalogPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    layoutGrid();
}

bool NewBillCatalogPane::eventFilter(QObject* watched, QEvent* event)
{
    // Queued because the filter runs before the list has handled its own resize, and the grid
    // should be set after that is done.
    if (watched == m_products->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &NewBillCatalogPane::layoutGrid, Qt::QueuedConnection);
    // A tile acts on the release of the left button over it. Returning false lets the list handle
    // the event too.
    if (watched == m_products->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_products->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid())
            activateRow(index.row());
        return false;
    }
    if (watched == m_products && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true keeps the list from acting on the key as well. Without a current tile the
        // key goes on as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && m_products->currentIndex().isValid()) {
            activateRow(m_products->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NewBillCatalogPane::activateRow(int row)
{
    if (const ProductModel* product = m_model->productAt(row))
        startDetached(onProductTap(*product));
}

// The product is taken by value: the model's list can be replaced while the variation picker is
// open, and a pointer into it would not survive that. A product without variations goes on the
// bill at once.
QCoro::Task<> NewBillCatalogPane::onProductTap(ProductModel product)
{
    if (product.variations().isEmpty()) {
        addProductToBill(product);
        co_return;
    }
    QPointer<NewBillCatalogPane> self(this);
    auto picked = NewBillCatalogVariantPicker::pick(this, product, m_draft->priceTier(), catalogSymbol());
    const std::optional<ProductVariation> variation = co_await std::move(picked);
    if (self && variation)
        self->addProductToBill(product, &*variation);
}

// Leaves the reckoning to the free function of the same name, whose tv:: prefix is needed because
// this member hides it. An index of 0 or more replaces that line of the bill, and a negative one
// appends a new line. Only the stock limit gives false; the draft is then untouched and the
// message already shown.
bool NewBillCatalogPane::addProductToBill(const ProductModel& product, const ProductVariation* variation, double quantity)
{
    const NewBillAddition a = tv::addProductToBill(m_draft->items(), product, variation, quantity, m_draft->priceTier(), posSettingsProvider().state());
    if (a.outcome == NewBillAddition::Outcome::stockLimit) {
        SnackBar::show(this, newBillStockLimitText(a.line.name, a.stockLeft), SnackKind::refused);
        return false;
    }
    if (a.index >= 0)
        m_draft->replaceItem(a.index, a.line);
    else
        m_draft->appendItem(a.line);
    // This desktop has no vibration motor; the click is the system's beep.
    if (a.beep)
        QApplication::beep();
    return true;
}

// Clearing a filled box fires textChanged, so the query is emptied and the catalogue searched anew
// as well.
void NewBillCatalogPane::clearSearch()
{
    m_search->clear();
}

// Serves Enter in the search box and the camera alike. A matching product wins and takes the
// scanned quantity along; only a code that matches none is tried as a slip. An empty code does
// nothing.
void NewBillCatalogPane::handleBarcodeInput(const QString& raw)
{
    const ParsedBarcodeScan scan = ParsedBarcodeScan::parse(raw);
    const QString code = scan.initialBarcode;
    if (code.isEmpty())
        return;
    if (const std::optional<ScanMatch> match = productsProvider().resolveScannedCode(code)) {
        const ProductVariation* variation = match->variation ? &*match->variation : nullptr;
        const bool added = addProductToBill(match->product, variation, scan.quantity);
        // Done even when the stock limit refused the item, so the next scan starts in an empty,
        // focused box. The refusal has shown its own message, hence the success text only for an
        // added item.
        clearSearch();
        m_search->setFocus();
        if (added)
            SnackBar::show(this, translate(QStringLiteral("Added %1x %2")).arg(scanQuantityText(scan.quantity), match->product.name),
                           SnackKind::success, 900ms);
        return;
    }
    startDetached(openSlip(code));
}

// A slip is known either by what the code itself says, parsed at once, or by the bill the lookup
// finds for it, and one of the two is enough. With neither, the refusal is shown and the search
// text stays in the box.
QCoro::Task<> NewBillCatalogPane::openSlip(QString code)
{
    QPointer<NewBillCatalogPane> pane(this);
    std::optional<ReceiptQrParseResult> token = ReceiptQrHelper().parseScannedToken(code);
    QCoro::Task<std::optional<InvoiceModel>> finding = bill_lookup::forSlip(AppContext::current().scope(), code);
    std::optional<InvoiceModel> bill = co_await finding;
    if (!pane)
        co_return;
    if (!token && !bill) {
        SnackBar::show(pane, translate(QStringLiteral("No item matched barcode/SKU \"%1\"")).arg(code), SnackKind::refused);
        co_return;
    }
    pane->clearSearch();
    QCoro::Task<> opening = openScannedSlip(QPointer<QWidget>(pane.data()), std::move(bill), std::move(token), code);
    co_await opening;
}

// Codes can arrive through the callback while the sheet is open, and one returned at its end is
// handled the same way unless blank. The callback holds the pane by QPointer too, so a call after
// the pane is gone does nothing.
QCoro::Task<> NewBillCatalogPane::scanWithCamera()
{
    QPointer<NewBillCatalogPane> self(this);
    BarcodeScannerOptions options;
    options.title = translate(QStringLiteral("Scan Product or Slip QR"));
    options.subtitle = translate(QStringLiteral("Continuous auto-add for 2D/USB/Bluetooth scanners & camera"));
    options.continuousMode = true;
    options.onContinuousScan = [self](const QString& code) {
        if (self)
            self->handleBarcodeInput(code);
    };
    auto sheet = showUniversalBarcodeScanner(this, std::move(options));
    const std::optional<QString> code = co_await std::move(sheet);
    if (self && code && !code->trimmed().isEmpty())
        self->handleBarcodeInput(code->trimmed());
}

// The picked line goes to the draft as a line of its own, without passing through
// addProductToBill. An empty result adds nothing.
QCoro::Task<> NewBillCatalogPane::showCustomItemDialog()
{
    QPointer<NewBillCatalogPane> self(this);
    auto picker = StockItemPickerScreen::pick(this, KitTheme::colors().primary);
    std::optional<TransactionItem> item = co_await std::move(picker);
    if (self && item)
        self->m_draft->appendItem(std::move(*item));
}

// The editor's result is not looked at, so the products are reloaded even when nothing was saved.
QCoro::Task<> NewBillCatalogPane::addInventoryItem()
{
    QPointer<NewBillCatalogPane> self(this);
    auto editor = routerProvider().push(QStringLiteral("/inventory/add"));
    co_await std::move(editor);
    if (self)
        startDetached(productsProvider().reload());
}

} // namespace tv

#include "moc_new_bill_catalog_pane.cpp"
