/*
 * Puts the billing counter together from a header, two tabs over a page stack and a bottom strip
 * inside the desktop frame, and keeps them in step with who is using the terminal and how wide the
 * window is. followFrame settles which bars show and ends in refreshHeader, which rebuilds the
 * header's tools from the current settings, basket and cashier state. Sale actions and scans are
 * handed on to SaleTab, while the other tools and the bottom strip lead elsewhere through the
 * router. Back requests from the header, the keyboard or outside split the same way: a dialog for
 * a cashier, navigation for anyone else.
 */
#include "pos_billing_screen.h"

#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/two_line_caption.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/hardware_barcode_listener.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/overflow_tool_row.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/text_label.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/pos_holds_notifier.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "features/pos/state/pos_shifts_notifier.h"
#include "features/pos/widgets/counter_bill_book_report.h"
#include "features/pos/widgets/counter_cashier.h"
#include "features/pos/widgets/sale_tab.h"
#include "features/products/state/product_notifier.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/shell/widgets/frame_actions.h"
#include "core/providers/device_permission_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The order must match both the addTab and the addWidget calls in the constructor, because a tab's
// index is used unchanged as the index of its page.
enum Tab { saleTabIndex, billsTabIndex };

// The counter can be the first page of the session, with nothing beneath it to pop; the dashboard
// is then the way out.
void goBackOrToDashboard()
{
    AppRouter& router = routerProvider();
    if (router.canPop())
        router.pop();
    else
        router.go(QStringLiteral("/dashboard"));
}

} // namespace

// The parts are built first, then connected, and followFrame runs last: it and refreshHeader use
// the lead button, the tools row, the sale tab and the bottom strip without checking them for
// null.
POSBillingScreen::POSBillingScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("posBillingScreen");
    auto* content = new QWidget;
    content->setObjectName("posCounterContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = buildHeader();
    column->addWidget(m_header);
    m_tabs = new QTabBar(content);
    m_tabs->setObjectName("posTabs");
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->addTab(translate(QStringLiteral("Sale")));
    m_tabs->addTab(translate(QStringLiteral("Bills")));
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(content);
    m_sale = new SaleTab(m_pages);
    m_pages->addWidget(m_sale);
    // The bill book's own screen, without its app bar and bottom strip: the counter has its own.
    QWidget* bills = PageRegistry::instance().create(QStringLiteral("BillBookScreen"), {{QStringLiteral("showAppBar"), false},
                                                                                       {QStringLiteral("showBottomBar"), false}});
    bills->setParent(m_pages);
    m_pages->addWidget(bills);
    column->addWidget(m_pages, 1);
    m_bottomNav = buildBottomNavigation();
    column->addWidget(m_bottomNav);

    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/pos"), translate(QStringLiteral("Point of Sale (POS Terminal)")), this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_frame);

    m_listener = new HardwareBarcodeListener(this);
    connect(m_listener, &HardwareBarcodeListener::scanned, m_sale, &SaleTab::handleScan);
    // The listener is on for the sale tab and off for the bills, so a scan made over the bill book
    // does not reach the hidden basket. The first tab became current before this connection was
    // made, which does no harm: the stack also starts on its first page.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        m_listener->setEnabled(index == saleTabIndex);
    });
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, &POSBillingScreen::followFrame);
    connect(m_sale, &SaleTab::viewModeChanged, this, &POSBillingScreen::refreshHeader);
    // The basket is among these because the tier button shows its price tier, and the settings
    // because they switch three of the tools on and off. A change in any of the five rebuilds the
    // whole row of tools.
    for (Notifier* n : std::initializer_list<Notifier*>{&posSettingsProvider(), &posHoldsProvider(), &posShiftsProvider(), &cartProvider(),
                                                        &devicePermissionProvider()})
        connect(n, &Notifier::changed, this, &POSBillingScreen::refreshHeader);
    // refreshHeader alone does not touch the visibility of the header or the bottom strip, and
    // both depend on whether a cashier is seen, so a permission change has to go through
    // followFrame as well.
    connect(&devicePermissionProvider(), &Notifier::changed, this, &POSBillingScreen::followFrame);
    refreshHeader();
    followFrame();

    // The catalogue is read where it shows, by page and id; the customers once the counter has shown.
    QPointer<POSBillingScreen> self(this);
    // A zero timer fires once control is back in the event loop, so the constructor finishes
    // before these reads begin. They run detached, and nothing here waits for their result.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        startDetached(productsProvider().findBusiness());
        startDetached(customersProvider().loadCustomers());
    });
}

POSBillingScreen::~POSBillingScreen() = default;

// Makes only the lasting parts. The lead button's final icon and tooltip, the cashier line's text
// and the tools are filled in by refreshHeader, so the header is incomplete until that has run.
QWidget* POSBillingScreen::buildHeader()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("posHeader");
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#posHeader { background: %1; } #posHeader QLabel { color: white; }").arg(KitTheme::colors().appBar.name()));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(4);
    m_lead = appBarTool(IconKind::back, translate(QStringLiteral("Back")), "posHeaderLead", bar);
    // The cashier check is made at the click, not when the button is built, so this one connection
    // stays right when the terminal changes hands.
    connect(m_lead, &QToolButton::clicked, this, [this] {
        if (frameSeesCashier())
            showCashierExitDialog();
        else
            goBackOrToDashboard();
    });
    row->addWidget(m_lead);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* title = textLabel(translate(QStringLiteral("Talvoro POS")), "title", bar);
    title->setObjectName("posHeaderTitle");
    // The title keeps its line: the tools that do not fit beside it wait in the "more" menu.
    title->setWordWrap(false);
    titles->addWidget(title);
    m_cashierLine = textLabel(QString(), "bodyMedium", bar);
    m_cashierLine->setObjectName("posHeaderCashier");
    titles->addWidget(m_cashierLine);
    row->addLayout(titles, 1);
    m_tools = new OverflowToolRow(makeIcon(IconKind::more, Qt::white, 22), translate(QStringLiteral("More")), bar);
    m_tools->setObjectName("posHeaderTools");
    row->addWidget(m_tools);
    auto* basket = new QLabel(bar);
    basket->setPixmap(makeIcon(IconKind::basket, Qt::white, 22).pixmap(22, 22));
    row->addWidget(basket);
    return bar;
}

// Rebuilds the tools from scratch instead of updating them, so each button's caption, icon and
// colour show the state at the time of this call. Whatever changes that state must lead back here.
// The lead button and the cashier line are kept and only altered.
void POSBillingScreen::refreshHeader()
{
    const bool cashier = frameSeesCashier();
    m_lead->setIcon(makeIcon(cashier ? IconKind::lock : IconKind::back, Qt::white, 22));
    m_lead->setToolTip(translate(cashier ? QStringLiteral("Lock Terminal / Exit") : QStringLiteral("Back")));
    m_lead->setAccessibleName(m_lead->toolTip());
    // For anyone but a cashier the line keeps its old text, which does not matter because it is
    // hidden just below.
    if (cashier)
        m_cashierLine->setText(counterCashierLine(counterCashier()) + translate(QStringLiteral(" • POS Only")));
    m_cashierLine->setVisible(cashier);

    OverflowToolRow* tools = m_tools;
    // Without clearing first, each refresh would append a second set of tools to the row.
    tools->clearTools();
    const PosSettingsModel& settings = posSettingsProvider().state();
    if (settings.enableWholesaleToggle) {
        // The button names the tier in force, not the one a click switches to; amber marks
        // wholesale, so the cashier notices when retail prices are off.
        const bool wholesale = cartProvider().state().priceTier == CartState::kWholesale;
        auto* tier = new QToolButton(tools);
        tier->setObjectName("posHeaderTier");
        tier->setText(translate(wholesale ? QStringLiteral("WHOLESALE") : QStringLiteral("RETAIL")));
        tier->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; border-radius: 12px; padding: 4px 10px; background: %1; }")
                                .arg(wholesale ? QStringLiteral("#F59E0B") : QStringLiteral("rgba(255,255,255,40)")));
        connect(tier, &QToolButton::clicked, m_sale, &SaleTab::toggleTier);
        tools->addTool(tier);
    }
    if (settings.showWeightCalculator) {
        QToolButton* weight = appBarTool(IconKind::chart, translate(QStringLiteral("Weight / Scale Calculator")), "posHeaderWeight", tools);
        // The calculator is a coroutine; detaching it lets the click handler return without
        // waiting for it to finish. The register and held bills tools do the same.
        connect(weight, &QToolButton::clicked, m_sale, [this] { startDetached(m_sale->openWeightCalculator()); });
        tools->addTool(weight);
    }
    if (settings.showCashRegister) {
        // One reading of the register feeds the tooltip, the icon's colour and the property, so
        // the three cannot disagree. The property lets the state be read without comparing
        // colours.
        const bool open = SaleTab::registerOpen();
        QToolButton* reg = appBarTool(IconKind::cash, translate(open ? QStringLiteral("Cash Register (Open)") : QStringLiteral("Open Cash Register Shift")),
                                      "posHeaderRegister", tools);
        reg->setIcon(makeIcon(IconKind::cash, open ? QColor(0x4A, 0xDE, 0x80) : QColor(0xFB, 0xBF, 0x24), 22));
        reg->setProperty("registerOpen", open);
        connect(reg, &QToolButton::clicked, m_sale, [this] { startDetached(m_sale->openRegister()); });
        tools->addTool(reg);
    }
    QToolButton* held = appBarTool(IconKind::receipt, translate(QStringLiteral("Held / Parked Bills")), "posHeaderHeld", tools);
    const int count = SaleTab::heldBillCount();
    // The badge is a child of the button, so it moves with it and goes when the button is deleted.
    auto* badge = new QLabel(QString::number(count), held);
    badge->setObjectName("posHeldBadge");
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(18, 18);
    badge->setStyleSheet(QStringLiteral("background: #EF4444; color: white; border-radius: 9px; font-size: 10px; font-weight: bold;"));
    // The button has not been laid out yet, so its minimum width stands in for its real one. With
    // a minimum of 40 the 18 pixel badge starts at x = 22 and ends flush with the right edge.
    badge->move(held->minimumWidth() - 18, 0);
    badge->setVisible(count > 0);
    connect(held, &QToolButton::clicked, m_sale, [this] { startDetached(m_sale->openHeldBills()); });
    // The parked bills' count stays in sight: a cashier who cannot see it forgets a waiting customer.
    tools->addTool(held, true);
    // Unlike the tier button, this one shows where a click leads: in the compact list it carries
    // the grid's icon and tooltip. The click asks for the mode again, and viewModeChanged brings
    // the header back here for the new icon.
    const bool compact = m_sale->isCompactList();
    QToolButton* view = appBarTool(compact ? IconKind::category : IconKind::menu,
                                   translate(compact ? QStringLiteral("Switch to Grid View") : QStringLiteral("Switch to Compact List View")), "posHeaderView",
                                   tools);
    connect(view, &QToolButton::clicked, m_sale, [this] { m_sale->setCompactList(!m_sale->isCompactList()); });
    tools->addTool(view);
    // A cashier gets none of the four tools below, neither the three routes nor the report.
    if (!cashier) {
        struct Route {
            IconKind icon;
            const char* tip;
            const char* name;
            const char* path;
        };
        for (const Route& r : {Route{IconKind::people, "Cashier Hub & Reports", "posHeaderHub", "/cashier-dashboard"},
                               Route{IconKind::printer, "Printer Studio", "posHeaderPrinter", "/printer-studio"},
                               Route{IconKind::settings, "POS & Receipt Settings", "posHeaderSettings", "/pos-settings"}}) {
            QToolButton* b = appBarTool(r.icon, translate(QString::fromLatin1(r.tip)), r.name, tools);
            // The path is copied into the lambda, because r refers to an element of a temporary
            // list that is gone when the loop ends, long before a click.
            connect(b, &QToolButton::clicked, this, [path = QString::fromLatin1(r.path)] { startDetached(routerProvider().push(path)); });
            tools->addTool(b);
        }
        QToolButton* report = appBarTool(IconKind::pdf, translate(QStringLiteral("Download PDF Report")), "posHeaderReport", tools);
        connect(report, &QToolButton::clicked, this, [this] { startDetached(offerCounterBillBookReport(this)); });
        tools->addTool(report);
    }
}

QWidget* POSBillingScreen::buildBottomNavigation()
{
    auto* nav = new QWidget(this);
    nav->setObjectName("posBottomNav");
    auto* row = new QHBoxLayout(nav);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    struct Entry {
        const char* label;
        IconKind icon;
    };
    // The position in this array is the index passed to onBottomNavTapped, so reordering the
    // entries means renumbering its cases and the i == 2 checks, which mark POS as the current
    // page.
    const Entry entries[] = {{"Home", IconKind::home}, {"Reports", IconKind::chart}, {"POS", IconKind::pointOfSale}, {"Wallet", IconKind::cash}, {"More", IconKind::more}};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QToolButton(nav);
        // The object name uses the untranslated label, so it stays the same in every language.
        b->setObjectName(QStringLiteral("posNav_") + QString::fromLatin1(entries[i].label));
        const QString caption = translate(QString::fromLatin1(entries[i].label));
        b->setText(twoLineCaption(caption));
        // The visible text has been through twoLineCaption; the tooltip and the accessible name
        // keep the plain caption.
        b->setToolTip(caption);
        b->setAccessibleName(caption);
        b->setIcon(makeIcon(entries[i].icon, i == 2 ? KitTheme::colors().primary : QColor(Qt::gray), 22));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        if (i == 2) {
            QFont f = b->font();
            f.setBold(true);
            b->setFont(f);
        }
        connect(b, &QToolButton::clicked, this, [this, i] { onBottomNavTapped(i); });
        row->addWidget(b);
    }
    return nav;
}

// POS is the page already shown, so its tap does nothing. The cashier check holds even though the
// strip is hidden for him, so no call to this method can take him off the counter. Reports is
// pushed, while the other targets are reached with go.
void POSBillingScreen::onBottomNavTapped(int index)
{
    if (index == 2 || frameSeesCashier())
        return;
    AppRouter& router = routerProvider();
    switch (index) {
    case 0:
        router.go(QStringLiteral("/dashboard"));
        break;
    case 1:
        startDetached(router.push(QStringLiteral("/reports")));
        break;
    case 3:
        router.go(QStringLiteral("/money"));
        break;
    case 4:
        router.go(QStringLiteral("/more"));
        break;
    default:
        break;
    }
}

// A narrow window shows header and bottom strip, a wide one neither, and a cashier the header
// alone at any width. The limit belongs to the wide side: with kWideFrom at 850, a width of 849 is
// narrow and 850 is wide.
void POSBillingScreen::followFrame()
{
    const bool cashier = frameSeesCashier();
    const bool wide = width() >= kWideFrom;
    m_header->setVisible(!wide || cashier);
    m_bottomNav->setVisible(!cashier && !wide);
    refreshHeader();
}

// width() already gives the new size here, so followFrame decides by it. Each resize therefore
// rebuilds the header's tools too.
void POSBillingScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followFrame();
}

// Follows the same rule as the lead button and looks up the cashier state at the time of the call.
void POSBillingScreen::requestBack()
{
    if (frameSeesCashier())
        showCashierExitDialog();
    else
        goBackOrToDashboard();
}

// At a width of 900, Escape opens the dialog for a cashier but goes on to QWidget for anyone else,
// which leaves the key to the parent. Accepting the event ends its travel, so one press is not
// handled twice.
void POSBillingScreen::keyPressEvent(QKeyEvent* event)
{
    // The back key of a narrow window; wide windows go back through the frame's own controls.
    if ((event->key() == Qt::Key_Back || event->key() == Qt::Key_Escape) && (width() < kWideFrom || frameSeesCashier())) {
        event->accept();
        requestBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Cancel stays on the counter, locking leads to the PIN page and logging out goes through the
// frame's sign-out; no choice opens the rest of the app to a cashier.
void POSBillingScreen::showCashierExitDialog()
{
    auto* dialog = new AppDialog(translate(QStringLiteral("Cashier Terminal")), window());
    dialog->setObjectName("cashierTerminalDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->contentLayout()->addWidget(textLabel(translate(QStringLiteral("Choose an action for this cashier terminal:")), "bodyMedium", dialog));
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName("terminalCancel");
    KitButton* lock = dialog->addAction(translate(QStringLiteral("Lock Screen")), ButtonKind::outlined);
    lock->setObjectName("terminalLock");
    KitButton* logout = dialog->addAction(translate(QStringLiteral("Log Out")), ButtonKind::danger);
    logout->setObjectName("terminalLogOut");
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The dialog is closed before the route changes, so it does not linger over the PIN page.
    connect(lock, &QPushButton::clicked, dialog, [dialog] {
        dialog->accept();
        routerProvider().go(QStringLiteral("/pin-unlock"));
    });
    // The dialog is given the window as its parent, not this screen, so it can outlive the screen;
    // the guarded pointer is checked before the sign-out uses it.
    QPointer<POSBillingScreen> self(this);
    connect(logout, &QPushButton::clicked, dialog, [dialog, self] {
        dialog->accept();
        // The frame's sign-out: it says first when sales of this counter have not been sent yet,
        // so a cashier never loses them by logging out, and goes to "/login" once signed out.
        if (self)
            startDetached(FrameActions::confirmLogout(self));
    });
    // open() returns at once instead of blocking, which is why the dialog lives on the heap and
    // deletes itself on closing.
    dialog->open();
}

} // namespace tv

#include "moc_pos_billing_screen.cpp"
