/*
 * Lets the user compose a sale bill from a catalogue pane and a bill pane that work on one shared
 * draft. Both panes receive the draft from the screen, and its change signal leads to refreshBar,
 * which renews the price tier, line counts and payable amount. In a wide window the panes stand
 * side by side; in a narrow one the tab bar picks the visible pane and a bottom bar leads to the
 * bill. Categories, business and customers load in the background, so the screen appears without
 * waiting for them.
 */
#include "create_new_bill_screen.h"

#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/hardware_barcode_listener.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/widgets/counter_amounts.h"
#include "features/pos/widgets/new_bill_catalog_pane.h"
#include "features/pos/services/new_bill_draft.h"
#include "features/pos/widgets/new_bill_pane.h"
#include "features/products/services/category_storage.h"
#include "features/products/state/product_notifier.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The values are the tab indexes, so the tabs must be added in this order.
enum NewBillTab { catalogueTab, billTab };

} // namespace

CreateNewBillScreen::CreateNewBillScreen(QWidget* parent)
    : QWidget(parent)
    , m_draft(new NewBillDraft(this))
    , m_billPane(new NewBillPane(m_draft, this))
    , m_catalog(new NewBillCatalogPane(m_draft, this))
{
    setObjectName("createNewBillScreen");
    auto* content = new QWidget;
    content->setObjectName("newBillContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new AppBar(translate(QStringLiteral("New Sale Bill")), content);
    bar->setObjectName("newBillAppBar");
    connect(bar, &AppBar::backRequested, this, &CreateNewBillScreen::safeBack);
    m_tier = new QToolButton(bar);
    m_tier->setObjectName("newBillTier");
    m_tier->setCursor(Qt::PointingHandCursor);
    m_clear = appBarTool(IconKind::bin, translate(QStringLiteral("Clear All Items")), "newBillClearAll", bar);
    // The two buttons join the bar's own row; the cast guards against a bar laid out in some other
    // way.
    if (auto* row = qobject_cast<QHBoxLayout*>(bar->layout())) {
        row->addWidget(m_tier);
        row->addWidget(m_clear);
    }
    connect(m_tier, &QToolButton::clicked, m_draft, &NewBillDraft::togglePriceTier);
    connect(m_clear, &QToolButton::clicked, m_draft, &NewBillDraft::clearItems);
    column->addWidget(bar);

    m_tabs = new QTabBar(content);
    m_tabs->setObjectName("newBillTabs");
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    // An ampersand of the texts is shown, not taken for a shortcut mark.
    m_tabs->addTab(translateLabel(QStringLiteral("Products & Barcode")));
    // Added without a text, because refreshBar writes it with the number of lines.
    m_tabs->addTab(QString());
    column->addWidget(m_tabs);

    auto* panes = new QHBoxLayout;
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    // Both panes were created as children of the screen and move into the content widget, which
    // the layout below belongs to.
    m_billPane->setParent(content);
    m_catalog->setParent(content);
    // The stretch factors share the width at 44 to 56, so about 440 and 560 of 1000 pixels. A
    // hidden pane takes no share, and the other then fills the row.
    panes->addWidget(m_billPane, 44);
    panes->addWidget(m_catalog, 56);
    column->addLayout(panes, 1);
    m_bottomBar = buildBottomBar();
    column->addWidget(m_bottomBar);

    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/bill_book"), translate(QStringLiteral("New Sale Bill")), this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_frame);

    // The whole screen hears a keyboard-wedge scanner while no field has the keys; the search
    // field takes a scan typed into it itself.
    m_listener = new HardwareBarcodeListener(this);
    connect(m_listener, &HardwareBarcodeListener::scanned, m_catalog, &NewBillCatalogPane::handleBarcodeInput);
    // Changing the tab uses the same method as a resize, as both decide which pane is visible.
    connect(m_tabs, &QTabBar::currentChanged, this, &CreateNewBillScreen::followWidth);
    connect(m_draft, &NewBillDraft::changed, this, &CreateNewBillScreen::refreshBar);
    connect(&currencyProvider(), &Notifier::changed, this, &CreateNewBillScreen::refreshBar);
    refreshBar();
    // Sets the first visibility of the panes, so it must come after the tabs, panes and bottom bar
    // exist.
    followWidth();

    startDetached(loadCategories());
    QPointer<CreateNewBillScreen> self(this);
    // A zero timer runs once control is back in the event loop, so these loads and the bill's
    // start values wait until construction is over.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        startDetached(productsProvider().findBusiness());
        startDetached(customersProvider().loadCustomers());
        self->m_billPane->fillStartValues();
    });
}

CreateNewBillScreen::~CreateNewBillScreen() = default;

// Builds the strip for narrow windows with the line count, the payable amount and the button that
// leads to the bill. The labels start empty and are filled by refreshBar, so the strip must be
// built before the first call of it.
QWidget* CreateNewBillScreen::buildBottomBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("newBillBottomBar");
    bar->setProperty("tvBottomBar", true);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#newBillBottomBar { background: %1; border-top: 1px solid %2; }")
                           .arg(KitTheme::colors().card.name(), KitTheme::colors().fieldBorder.name()));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(0);
    m_lineCount = textLabel(QString(), "bodyMedium", bar);
    m_lineCount->setObjectName("newBillLineCount");
    m_lineCount->setWordWrap(false);
    figures->addWidget(m_lineCount);
    m_netPayable = textLabel(QString(), "title", bar);
    m_netPayable->setObjectName("newBillNetPayable");
    m_netPayable->setWordWrap(false);
    figures->addWidget(m_netPayable);
    row->addLayout(figures, 1);
    auto* review = new KitButton(translateLabel(QStringLiteral("Review & Save Bill")), ButtonKind::filled, bar);
    review->setObjectName("newBillReview");
    // Only switches to the bill tab; saving is not done here.
    connect(review, &QPushButton::clicked, this, &CreateNewBillScreen::showBillTab);
    row->addWidget(review);
    return bar;
}

// Reads the active business and then its bill categories, and hands these to the catalogue pane.
// Either wait may outlast the screen, so the guarded pointer is checked after each one. Without a
// business there is nothing to look up.
QCoro::Task<> CreateNewBillScreen::loadCategories()
{
    QPointer<CreateNewBillScreen> self(this);
    auto idTask = BusinessService::instance().getActiveBusinessId();
    const QString businessId = co_await std::move(idTask);
    if (!self || businessId.isEmpty())
        co_return;
    auto namesTask = CategoryStorage::instance().getCategories(businessId, CategoryType::bills);
    QStringList names = co_await std::move(namesTask);
    if (self)
        self->m_catalog->setBillCategories(std::move(names));
}

void CreateNewBillScreen::safeBack()
{
    AppRouter& router = routerProvider();
    if (router.canPop())
        router.pop();
    else
        router.go(QStringLiteral("/bill_book"));
}

// The tab bar's change signal does the rest: followWidth swaps the panes and refreshBar hides the
// bottom bar.
void CreateNewBillScreen::showBillTab()
{
    m_tabs->setCurrentIndex(billTab);
}

// Rewrites everything that depends on the draft or the currency, and also decides whether the
// bottom bar is shown. It reads m_sideBySide, so followWidth sets that first and then calls this.
void CreateNewBillScreen::refreshBar()
{
    const bool wholesale = m_draft->priceTier() == NewBillDraft::kWholesale;
    m_tier->setText(translate(wholesale ? QStringLiteral("WHOLESALE") : QStringLiteral("RETAIL PRICE")));
    m_tier->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; border-radius: 12px; padding: 4px 10px; background: %1; }")
                              .arg(wholesale ? QStringLiteral("#F59E0B") : QStringLiteral("rgba(255,255,255,40)")));
    const qsizetype lines = m_draft->items().size();
    // With no lines there is nothing to clear, so the button disappears.
    m_clear->setVisible(lines > 0);
    m_tabs->setTabText(billTab, translate(QStringLiteral("Bill Cart (%1)")).arg(lines));
    m_lineCount->setText(translate(QStringLiteral("%1 Items")).arg(lines));
    m_netPayable->setText(currencyProvider().state().symbol() + u' ' + counter_amounts::exactAmount(m_draft->invoiceAmount()));
    // The bar serves only as a way from the catalogue to a bill that has lines. With three lines
    // in a narrow window it shows on the catalogue tab, and it goes away on the bill tab, in a
    // wide window or once the last line is removed.
    m_bottomBar->setVisible(!m_sideBySide && m_tabs->currentIndex() == catalogueTab && lines > 0);
}

// Chooses between the two layouts. From kSideBySideFrom upwards both panes show and the tabs are
// hidden; below it only the pane of the current tab shows. The tab index is kept meanwhile, so a
// window made narrow again returns to the same pane.
void CreateNewBillScreen::followWidth()
{
    // Measures the whole window and not this screen, which may be narrower inside its frame.
    m_sideBySide = window()->width() >= kSideBySideFrom;
    m_tabs->setVisible(!m_sideBySide);
    const bool bill = m_tabs->currentIndex() == billTab;
    m_billPane->setVisible(m_sideBySide || bill);
    m_catalog->setVisible(m_sideBySide || !bill);
    refreshBar();
}

void CreateNewBillScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followWidth();
}

} // namespace tv

#include "moc_create_new_bill_screen.cpp"
