/*
 * Builds the cashier hub for every device but a cashier's, which gets a single page leading back
 * to billing. Roster, sales figures and currency signal their changes into one refresh, which
 * rebuilds cards and totals and passes them on to the header and the tabs. The cashiers tab is
 * redrawn lazily through a stale flag, and its detail panel becomes a sheet on narrow windows.
 * Roster changes pass the owner check first and then run as detached coroutines that test a
 * QPointer after each wait, because the screen may be gone by then.
 */
#include "cashier_dashboard_screen.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "core/widgets/underlined_tabs.h"
#include "features/business/state/business_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/cashiers/reports/cashier_sales_report_pdf.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"
#include "features/cashiers/state/cashier_sales_figures.h"
#include "features/cashiers/widgets/cashier_allocation_dialog.h"
#include "features/cashiers/widgets/cashier_bill_preview.h"
#include "features/cashiers/widgets/cashier_compare_tab.h"
#include "features/cashiers/widgets/cashier_hub_amounts.h"
#include "features/cashiers/widgets/cashier_hub_card_list.h"
#include "features/cashiers/widgets/cashier_hub_detail_panel.h"
#include "features/cashiers/widgets/cashier_hub_detail_sheet.h"
#include "features/cashiers/widgets/cashier_hub_header.h"
#include "features/cashiers/widgets/cashier_pin_qr_dialog.h"
#include "features/cashiers/widgets/cashier_roster_messages.h"
#include "features/cashiers/widgets/cashier_tracking_tab.h"
#include "features/recycle_bin/widgets/date_range_picker_dialog.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// A removal asks first; only the red button's answer acts, any other way out does nothing.
QCoro::Task<bool> confirmRemoval(QWidget* context, QString title, QString text, QString confirm)
{
    // The dialog is a child of the window, so it can be destroyed with it while the question is
    // still open; the QPointer then turns null instead of dangling.
    QPointer<AppDialog> dialog = new AppDialog(title, context->window());
    dialog->setObjectName("cashierHubRemoveDialog");
    QLabel* body = textLabel(text, "bodyMedium", dialog);
    body->setObjectName("cashierHubRemoveText");
    // The text carries a cashier's name as typed. Plain text keeps a name with tag-like characters
    // from being rendered as markup.
    body->setTextFormat(Qt::PlainText);
    dialog->contentLayout()->addWidget(body);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName("cashierHubRemoveCancel");
    // Qt takes a single & in a button text as the shortcut marker and swallows it. Doubled,
    // "Remove & Revoke PIN" shows its ampersand.
    KitButton* yes = dialog->addAction(confirm.replace(u'&', QStringLiteral("&&")), ButtonKind::danger);
    yes->setObjectName("cashierHubRemoveConfirm");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
    co_return co_await openAndAwaitAccepted(dialog);
}

// Collects the business details printed on the PDF. Without an active business the fixed name
// stands and the other fields keep their defaults; a missing phone or logo becomes an empty
// string.
CashierReportBusiness reportBusiness()
{
    CashierReportBusiness b;
    b.name = QStringLiteral("Talvoro Business");
    if (const std::optional<Business> active = businessProvider().state().activeBusiness()) {
        b.id = active->id;
        b.name = active->name;
        b.phone = active->phone.value_or(QString());
        b.address = active->address;
        b.logoUrl = active->logoUrl.value_or(QString());
    }
    return b;
}

// Takes the front invoice as the latest one, so the summary's invoices have to come newest first.
// No summary or no invoices gives an empty text.
QString lastActivityText(const CashierSalesSummary* summary)
{
    if (!summary || summary->invoices.empty())
        return {};
    const CashierBill& last = *summary->invoices.front();
    // Converted before date and time are split, or the day could be wrong: 20:30 UTC on the 4th is
    // 01:30 on the 5th at UTC+5.
    const QDateTime at = last.createdAt.toLocalTime();
    const QString when = shownDate(localeProvider().state(), at.date(), QStringLiteral("dd MMM")) + u' '
                         + shownClockTime(localeProvider().state(), at.time());
    return translate(QStringLiteral("Last activity: %1 (%2)")).arg(when, last.invoiceNumber);
}

} // namespace

// The device's role is read once, and the page stays of that kind for the screen's life. On the
// billing-only page the roster, figures and tab pointers remain null, which is why refresh and
// resizeEvent return early there.
CashierDashboardScreen::CashierDashboardScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("cashierDashboardScreen");
    // A cashier never sees the other cashiers' figures nor the roster.
    m_posOnly = DeviceSessionService::instance().isCashier();
    if (m_posOnly)
        buildPosOnlyPage();
    else
        buildHub();
}

CashierDashboardScreen::~CashierDashboardScreen() = default;

// This is a separate question from the isCashier test in the constructor: a device that is neither
// cashier nor owner sees the hub but may not change the roster. It is asked anew on each call
// rather than cached.
bool CashierDashboardScreen::isOwnerDevice() const
{
    return DeviceSessionService::instance().isOwner();
}

bool CashierDashboardScreen::mayChangeRoster()
{
    // The buttons are hidden elsewhere; whatever still asks is refused and told why.
    if (isOwnerDevice())
        return true;
    SnackBar::show(this, translate(CashierAllocationNotifier::kOwnerOnly), SnackKind::refused);
    return false;
}

void CashierDashboardScreen::buildPosOnlyPage()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    // Spare height is shared 1:2 with the stretch at the end, so the block sits a little above the
    // middle: of 300 spare pixels, 100 go above it and 200 below.
    column->addStretch(1);
    auto* lock = new QLabel(this);
    lock->setObjectName("cashierHubLockIcon");
    lock->setAlignment(Qt::AlignCenter);
    lock->setPixmap(makeIcon(IconKind::lock, KitTheme::colors().primary, 64).pixmap(64, 64));
    column->addWidget(lock);
    QLabel* title = textLabel(translate(QStringLiteral("POS Only Access")), "displayMedium", this, Qt::AlignCenter);
    title->setObjectName("cashierHubPosOnlyTitle");
    column->addWidget(title);
    QLabel* text = textLabel(translate(QStringLiteral("Cashier Dashboard is reserved for the Business Owner.")), "bodyMedium", this,
                             Qt::AlignCenter);
    text->setObjectName("cashierHubPosOnlyText");
    column->addWidget(text);
    auto* back = new KitButton(translate(QStringLiteral("Return to POS Billing")), ButtonKind::filled, IconKind::pointOfSale, this);
    back->setObjectName("cashierHubReturnToPos");
    column->addWidget(back, 0, Qt::AlignCenter);
    column->addStretch(2);
    connect(back, &QPushButton::clicked, this, [] { routerProvider().go(QStringLiteral("/pos")); });
}

// The order matters: the figures exist before the compare and tracking tabs that take them by
// reference, the header before followFrame touches it, and every widget before the closing
// refresh, which uses them all.
void CashierDashboardScreen::buildHub()
{
    AppContext& context = AppContext::current();
    // The roster belongs to the provider and is merely pointed at, while the figures object is a
    // child of this screen and is deleted with it.
    m_roster = &cashierAllocationProvider(context.scope());
    m_figures = new CashierSalesFigures(context, this);
    // Set before the changed signal is connected further down, so this first period causes no
    // refresh of a half-built page.
    m_figures->setPeriod(m_period);

    auto* content = new QWidget;
    content->setObjectName("cashierHubContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(8);

    m_header = new CashierHubHeader(content);
    column->addWidget(m_header);

    m_tabs = underlinedTabs({translate(QStringLiteral("Cashiers & Progress")), translate(QStringLiteral("Before vs After Compare")),
                             translate(QStringLiteral("Whole Tracking (By Date)"))},
                            content);
    m_tabs->setObjectName("cashierHubTabs");
    column->addWidget(m_tabs);

    m_pages = new QStackedWidget(content);
    m_pages->setObjectName("cashierHubPages");
    // Pages are added in the order of the tab titles, because the tab index is used directly as
    // the page index. A new tab needs its page at the same position.
    m_pages->addWidget(buildCashiersTab());
    m_compare = new CashierCompareTab(*m_figures, m_pages);
    m_compare->setObjectName("cashierHubCompareTab");
    m_pages->addWidget(m_compare);
    m_tracking = new CashierTrackingTab(*m_figures, m_pages);
    m_tracking->setObjectName("cashierHubTrackingTab");
    m_pages->addWidget(m_tracking);
    column->addWidget(m_pages, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/cashier-dashboard"),
                                        translate(QStringLiteral("Cashier Management & Audit Hub")), this);
    root->addWidget(m_frame);
    // The header's back button shows just while the scaffold draws no frame. The lambda is also
    // called once by hand, since the signal tells of later changes and not of the state the frame
    // starts in.
    auto followFrame = [this](bool framed) { m_header->setBackVisible(!framed); };
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, followFrame);
    followFrame(m_frame->isFramed());

    // The cashiers tab catches up before its page is raised, so outdated cards are not shown
    // first.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index == 0)
            refreshCashiersTab();
        m_pages->setCurrentIndex(index);
    });
    connect(m_header, &CashierHubHeader::backRequested, this, [] { routerProvider().pop(); });
    connect(m_header, &CashierHubHeader::copyCodeRequested, this, &CashierDashboardScreen::copyOwnerCode);
    // An empty id means no cashier is active at the counter.
    connect(m_header, &CashierHubHeader::ownerBillingRequested, this, [this] {
        if (mayChangeRoster())
            m_roster->setActiveCashier(std::nullopt);
    });
    connect(m_header, &CashierHubHeader::allocateRequested, this, [this] {
        if (mayChangeRoster())
            startDetached(showCashierAllocationDialog(this));
    });
    connect(m_header, &CashierHubHeader::rangeChosen, this, &CashierDashboardScreen::chooseRange);
    connect(m_header, &CashierHubHeader::pickDatesRequested, this, &CashierDashboardScreen::pickCustomDateRange);
    connect(m_header, &CashierHubHeader::allPdfRequested, this, [this] { exportPdf(std::nullopt); });
    // Keeps the user's wish apart from the name in effect: refresh resolves it against the listed
    // cards and feeds the result back to the compare tab.
    connect(m_compare, &CashierCompareTab::compareCashierChosen, this, [this](const QString& name) {
        m_compareChosen = name;
        refresh();
    });

    // Currency is listened to as well because the amounts are formatted into texts during refresh
    // and would otherwise keep the old format.
    connect(m_figures, &CashierSalesFigures::changed, this, &CashierDashboardScreen::refresh);
    connect(m_roster, &Notifier::changed, this, &CashierDashboardScreen::refresh);
    connect(&currencyProvider(), &Notifier::changed, this, &CashierDashboardScreen::refresh);
    // Loading runs detached, so the refresh below may still draw an empty roster; the next change
    // signalled by the roster draws it again.
    if (!m_roster->state().loaded)
        startDetached(m_roster->loadAllocations());
    loadOwnerCode();
    refresh();
}

// Page 0 is the empty notice and page 1 the cards with the detail panel; refreshCards switches
// between them by these indexes. The stack is created without a parent and is adopted when
// buildHub adds it to the pages.
QWidget* CashierDashboardScreen::buildCashiersTab()
{
    m_cashiersStack = new QStackedWidget;
    m_cashiersStack->setObjectName("cashierHubCashiersTab");

    auto* empty = new QWidget;
    empty->setObjectName("cashierHubEmpty");
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    emptyColumn->addStretch(1);
    auto* icon = new QLabel(empty);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(makeIcon(IconKind::badge, KitTheme::colors().bodyMedium, 56).pixmap(56, 56));
    emptyColumn->addWidget(icon);
    QLabel* first = textLabel(translate(QStringLiteral("No cashiers allocated or billed yet.")), "bodyLarge", empty, Qt::AlignCenter);
    first->setObjectName("cashierHubEmptyTitle");
    emptyColumn->addWidget(first);
    QLabel* second = textLabel(translate(QStringLiteral("Tap \"Allocate Cashier & PIN\" above to create cashiers with shift slots and auto "
                                                         "4-digit pairing PINs.")),
                               "bodyMedium", empty, Qt::AlignCenter);
    emptyColumn->addWidget(second);
    emptyColumn->addStretch(2);
    m_cashiersStack->addWidget(empty);

    auto* both = new QWidget;
    auto* row = new QHBoxLayout(both);
    row->setContentsMargins(0, 0, 0, 8);
    row->setSpacing(10);
    m_cardList = new CashierHubCardList(both);
    m_cardList->setMinimumWidth(0);
    row->addWidget(m_cardList);
    m_detail = new CashierHubDetailPanel(both);
    // Only shown from 900 px on, where it has its room: it holds no narrower window wide.
    m_detail->setMinimumWidth(1);
    row->addWidget(m_detail, 1);
    m_cashiersStack->addWidget(both);

    // Selecting comes first so that the card is already marked when the sheet opens over it. On a
    // wide window the panel beside the list shows the cashier and no sheet is needed.
    connect(m_cardList, &CashierHubCardList::tapped, this, [this](const QString& name) {
        select(name);
        if (!m_wide)
            openDetailSheet(name);
    });
    connect(m_cardList, &CashierHubCardList::newPinRequested, this, &CashierDashboardScreen::renewPin);
    connect(m_cardList, &CashierHubCardList::accessToggleRequested, this, &CashierDashboardScreen::toggleAccess);
    connect(m_cardList, &CashierHubCardList::removeRequested, this, &CashierDashboardScreen::confirmRemoveCashier);
    connect(m_cardList, &CashierHubCardList::removeHistoricalRequested, this, &CashierDashboardScreen::confirmRemoveHistoricalCashier);
    connect(m_detail, &CashierHubDetailPanel::counterRequested, this, [this](std::optional<QString> id) {
        if (mayChangeRoster())
            m_roster->setActiveCashier(std::move(id));
    });
    connect(m_detail, &CashierHubDetailPanel::newPinRequested, this, &CashierDashboardScreen::renewPin);
    connect(m_detail, &CashierHubDetailPanel::pdfRequested, this, [this](const QString& name) { exportPdf(name); });
    connect(m_detail, &CashierHubDetailPanel::billChosen, this, [this](const CashierBill& bill) { openCashierBillPreview(this, bill); });
    return m_cashiersStack;
}

QStringList CashierDashboardScreen::cashierNames() const
{
    QStringList names;
    for (const CashierHubName& card : m_cards)
        names << card.name;
    return names;
}

// The fallback is worked out on each call and not written back to m_selected. If "Ali" drops out
// of the list in one period the first card stands in, and once he is listed again he is selected
// again.
std::optional<QString> CashierDashboardScreen::selectedCashier() const
{
    return cashierHubChoice(m_cards, m_selected);
}

// Returns a pointer into m_summaries, valid until the next refresh replaces that list, so copy the
// summary before handing it to anything that outlives the call. An index of -1, a cashier without
// figures, gives null.
const CashierSalesSummary* CashierDashboardScreen::summaryOf(const CashierHubName& card) const
{
    return card.summaryIndex >= 0 && card.summaryIndex < m_summaries.size() ? &m_summaries[card.summaryIndex] : nullptr;
}

// The central update. Cards hold indexes into m_summaries, so the list and the cards must be
// renewed together and from the same data; replacing one alone would pair cashiers with other
// people's figures.
void CashierDashboardScreen::refresh()
{
    if (m_posOnly)
        return;
    const CashierAllocationState& roster = m_roster->state();
    m_summaries = m_figures->state().summaries;
    m_cards = cashierHubNames(roster.allocations, m_summaries, roster.deletedCashierNames);
    m_totals = cashierHubTotals(roster.allocations, m_summaries);
    // Each keystroke of the tracking search brings new figures: the cards and the detail panel
    // of the hidden cashiers tab follow only once it is shown again.
    m_cashiersStale = true;
    if (m_tabs->currentIndex() == 0)
        refreshCashiersTab();
    refreshHeader();

    const QStringList names = cashierNames();
    const QString compare = cashierCompareChoice(m_cards, m_compareChosen);
    // The other tabs are fed just when the names or the compared cashier differ from the last
    // time, so a mere change of amounts leaves their pickers alone. The fed values are stored
    // before the setters run, so a refresh set off from within them would find nothing new and
    // stop here.
    if (names != m_namesFed || compare != m_compareFed) {
        m_namesFed = names;
        m_compareFed = compare;
        m_tracking->setCashierNames(names);
        m_compare->setCashiers(names, compare);
    }
}

// Does nothing unless the flag is set, so whoever changes something the cards or the panel depend
// on must set m_cashiersStale first. The cards come before the detail, though both work out the
// selection by themselves.
void CashierDashboardScreen::refreshCashiersTab()
{
    if (!m_cashiersStale)
        return;
    m_cashiersStale = false;
    refreshCards();
    refreshDetail();
}

// Draws from the totals and summaries kept by the last refresh and recomputes neither. That lets
// loadOwnerCode call it alone when nothing but the code has changed.
void CashierDashboardScreen::refreshHeader()
{
    const CashierFiguresState& figures = m_figures->state();
    CashierHubHeaderView view;
    view.ownerCode = m_ownerCode;
    view.activeCount = m_totals.activeCount;
    view.stoppedCount = m_totals.stoppedCount;
    view.counterActive = m_roster->activeAllocation().has_value();
    view.ownerDevice = isOwnerDevice();
    view.rangeKey = m_period.rangeKey;
    view.rangeTitle = cashierRangeTitle(m_period);
    // Both conditions are needed: chooseRange leaves the old custom dates in place, so their
    // presence alone does not mean that they are in force.
    view.dateChipText = m_period.rangeKey == QLatin1String("custom") && m_period.customRange ? view.rangeTitle
                                                                                               : translate(QStringLiteral("Pick Dates"));
    view.storeNetText = cashierHubAmountText(m_totals.storeNet);
    view.totalBills = m_totals.totalBills;
    view.hasSummaries = !m_summaries.isEmpty();
    view.loading = figures.loading;
    m_header->show(view);
}

// Joins three sources into one view per card: the roster entry, the summary and the store totals.
// A cashier without a summary still gets a card, with a zero amount, 0 bills and no last activity.
void CashierDashboardScreen::refreshCards()
{
    m_cashiersStack->setCurrentIndex(m_cards.isEmpty() ? 0 : 1);
    const std::optional<CashierAllocationModel> active = m_roster->activeAllocation();
    const std::optional<QString> selected = selectedCashier();
    const bool owner = isOwnerDevice();
    QList<CashierHubCardView> views;
    views.reserve(m_cards.size());
    for (const CashierHubName& card : m_cards) {
        const CashierSalesSummary* s = summaryOf(card);
        CashierHubCardView view;
        view.name = card.name;
        view.entry = card.entry;
        const Money net = s ? s->netSales : Money();
        view.netText = cashierHubAmountText(net);
        view.bills = s ? s->billCount : 0;
        view.share = cashierCardShare(net, m_totals.storeNet);
        // Compared by id, not by name. A card that comes from old bills alone has no roster entry
        // and so cannot be the active one.
        view.counterActive = card.entry && active && active->id == card.entry->id;
        view.selected = selected && card.name == *selected;
        view.lastActivity = lastActivityText(s);
        view.ownerDevice = owner;
        views << view;
    }
    m_cardList->setCards(std::move(views));
}

// Serves the docked panel, the sheet and the PDF export. A name that matches no card still yields
// a view, but with no entry and no summary; exportPdf relies on that to stop.
CashierHubDetailView CashierDashboardScreen::detailViewOf(const QString& name) const
{
    CashierHubDetailView view;
    view.name = name;
    view.storeNet = m_totals.storeNet;
    view.rangeTitle = cashierRangeTitle(m_period);
    view.ownerDevice = isOwnerDevice();
    if (const int i = cashierHubCardIndex(m_cards, name); i >= 0) {
        const CashierHubName& card = m_cards[i];
        // The card's own spelling replaces the one asked for, which may differ in case.
        view.name = card.name;
        view.entry = card.entry;
        view.summary = summaryOf(card);
    }
    const std::optional<CashierAllocationModel> active = m_roster->activeAllocation();
    view.counterActive = view.entry && active && active->id == view.entry->id;
    return view;
}

// The width is settled first because m_wide decides whether the panel is filled at all. On a
// narrow window it is hidden and keeps its old content until the window widens and resizeEvent
// marks the tab stale.
void CashierDashboardScreen::refreshDetail()
{
    followWidth();
    const std::optional<QString> selected = selectedCashier();
    if (!selected || !m_wide)
        return;
    m_detail->show(detailViewOf(*selected));
}

// The one place that sets m_wide after construction, together with the two widget settings that
// depend on it. At 899 px the panel is hidden and the list may take the full width; at 900 px the
// panel appears and the list is capped at 400 px.
void CashierDashboardScreen::followWidth()
{
    m_wide = width() >= kWideFrom;
    m_detail->setVisible(m_wide);
    m_cardList->setMaximumWidth(m_wide ? 400 : QWIDGETSIZE_MAX);
}

// Acts just when the threshold is crossed: going from 950 to 920 px changes nothing, going from
// 920 to 880 px switches the layout. If another tab is open, the flag stays set and the redraw
// happens on return to the cashiers tab.
void CashierDashboardScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_posOnly)
        return;
    const bool wide = width() >= kWideFrom;
    if (wide != m_wide) {
        followWidth();
        m_cashiersStale = true;
        if (m_tabs->currentIndex() == 0)
            refreshCashiersTab();
    }
}

// The flag must be set before the call, or refreshCashiersTab would return at once and the mark
// would stay on the old card. The tab index is not checked, as the tap comes from the cashiers tab
// itself.
void CashierDashboardScreen::select(const QString& name)
{
    m_selected = name;
    m_cashiersStale = true;
    refreshCashiersTab();
}

// Choosing the current key again is ignored, which saves a needless new period for the figures.
// Custom dates are kept for the picker to start from next time.
void CashierDashboardScreen::chooseRange(const QString& key)
{
    if (key == m_period.rangeKey)
        return;
    m_period.rangeKey = key;
    m_figures->setPeriod(m_period);
    // Called directly so that the header shows the new range title at once, without waiting for
    // the figures to signal a change.
    refresh();
}

// Has no same-key shortcut like chooseRange, because new dates can arrive while the key is already
// "custom".
void CashierDashboardScreen::setCustomRange(CashierDateRange range)
{
    m_period.rangeKey = QStringLiteral("custom");
    m_period.customRange = range;
    m_figures->setPeriod(m_period);
    refresh();
}

// Narrow windows get the detail in a sheet with a panel of its own, separate from m_detail. A new
// sheet is made for each tap and deletes itself on closing.
void CashierDashboardScreen::openDetailSheet(const QString& name)
{
    auto* sheet = new CashierHubDetailSheet(window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    CashierHubDetailPanel* panel = sheet->panelView();
    panel->show(detailViewOf(name));
    // These four connections repeat those of the docked panel in buildCashiersTab; an action added
    // to one has to be added to the other to work at both widths.
    connect(panel, &CashierHubDetailPanel::counterRequested, this, [this](std::optional<QString> id) {
        if (mayChangeRoster())
            m_roster->setActiveCashier(std::move(id));
    });
    connect(panel, &CashierHubDetailPanel::newPinRequested, this, &CashierDashboardScreen::renewPin);
    connect(panel, &CashierHubDetailPanel::pdfRequested, this, [this](const QString& n) { exportPdf(n); });
    connect(panel, &CashierHubDetailPanel::billChosen, this, [this](const CashierBill& bill) { openCashierBillPreview(this, bill); });
    sheet->open();
}

// Asks the roster for a new PIN and, when one comes back, shows it in the QR dialog. The renewal's
// notice is given before the dialog opens.
void CashierDashboardScreen::renewPin(const CashierAllocationModel& entry)
{
    if (!mayChangeRoster())
        return;
    // The lambda captures nothing on purpose: parameters are copied into the coroutine's frame,
    // while captures would live in the temporary lambda, which is gone after this statement. The
    // id is copied too, since the entry is a reference that need not last through the wait.
    startDetached([](QPointer<CashierDashboardScreen> self, QString id) -> QCoro::Task<> {
        QCoro::Task<std::optional<QString>> renewing = self->m_roster->regeneratePin(id);
        const std::optional<QString> pin = co_await std::move(renewing);
        if (!self)
            co_return;
        // No PIN back: none is shown, and the owner is told to renew once online.
        if (!pin) {
            sayCashierRosterFailure(self, translate(QStringLiteral("No new PIN was issued. Try again once online.")));
            co_return;
        }
        sayCashierRosterNotice(self);
        // The entry is looked up again by id, because the roster may have changed during the wait.
        // If it is no longer listed, no dialog opens. The co_return after the dialog also keeps
        // the loop from walking on over a list that may have changed meanwhile.
        for (const CashierAllocationModel& current : self->m_roster->state().allocations)
            if (current.id == id) {
                QCoro::Task<> showing = showCashierPinQrDialog(self, current, pin, true);
                co_await std::move(showing);
                co_return;
            }
    }(QPointer<CashierDashboardScreen>(this), entry.id));
}

// The wanted state is fixed at the click as the opposite of what the entry shows: an active
// cashier is sent as false, a stopped one as true. The roster gets this target, not an order to
// flip.
void CashierDashboardScreen::toggleAccess(const CashierAllocationModel& entry)
{
    if (!mayChangeRoster())
        return;
    startDetached([](QPointer<CashierDashboardScreen> self, QString id, bool active) -> QCoro::Task<> {
        QCoro::Task<bool> toggling = self->m_roster->toggleCashierAccess(id, active);
        const bool done = co_await std::move(toggling);
        if (!self)
            co_return;
        if (done)
            sayCashierRosterNotice(self);
        else
            sayCashierRosterFailure(self, translate(QStringLiteral("Could not change the cashier's access.")));
    }(QPointer<CashierDashboardScreen>(this), entry.id, !entry.isActive));
}

namespace {

// What the roster answered a removal: its notice when done (devices not told yet, not shared yet),
// else why not.
void sayRemovalOutcome(QWidget* screen, bool done)
{
    if (done)
        sayCashierRosterNotice(screen);
    else
        sayCashierRosterFailure(screen, translate(QStringLiteral("Could not remove the cashier.")));
}

} // namespace

// Permission is checked before the question, so a refused user is not asked to confirm something
// that cannot happen. The entry is copied whole, as its name goes into the question and its id
// into the removal.
void CashierDashboardScreen::confirmRemoveCashier(const CashierAllocationModel& entry)
{
    if (!mayChangeRoster())
        return;
    startDetached([](QPointer<CashierDashboardScreen> self, CashierAllocationModel entry) -> QCoro::Task<> {
        QCoro::Task<bool> asking = confirmRemoval(
            self, translate(QStringLiteral("Remove Cashier \"%1\"?")).arg(entry.cashierName),
            translate(QStringLiteral("This removes the cashier slot and revokes their 4-digit pairing PIN so they can no longer log into POS. "
                                     "Past sales bills remain safely in history.")),
            translate(QStringLiteral("Remove & Revoke PIN")));
        const bool yes = co_await std::move(asking);
        // Two waits need two checks: the screen can disappear during the question as well as
        // during the removal. Once confirmed, the removal is not undone by the screen's going;
        // just its message is dropped.
        if (!self || !yes)
            co_return;
        QCoro::Task<bool> removing = self->m_roster->deleteAllocation(entry.id);
        const bool done = co_await std::move(removing);
        if (self)
            sayRemovalOutcome(self, done);
    }(QPointer<CashierDashboardScreen>(this), entry));
}

// For cards that exist through their bills and have no roster entry, so the removal goes by name
// instead of id. The owner's main counter is left out first, silently and before the owner check
// can show its message.
void CashierDashboardScreen::confirmRemoveHistoricalCashier(const QString& name)
{
    if (isOwnerMainCounterName(name) || !mayChangeRoster())
        return;
    startDetached([](QPointer<CashierDashboardScreen> self, QString name) -> QCoro::Task<> {
        QCoro::Task<bool> asking =
            confirmRemoval(self, translate(QStringLiteral("Remove Cashier \"%1\"?")).arg(name),
                           translate(QStringLiteral("This removes \"%1\" from the active cashier roster. Past sales bills remain safely in history."))
                               .arg(name),
                           translate(QStringLiteral("Remove Cashier")));
        const bool yes = co_await std::move(asking);
        if (!self || !yes)
            co_return;
        QCoro::Task<bool> removing = self->m_roster->deleteCashierByName(name);
        const bool done = co_await std::move(removing);
        if (self)
            sayRemovalOutcome(self, done);
    }(QPointer<CashierDashboardScreen>(this), name));
}

// Without a name the PDF covers all summaries of the period; with one it covers that cashier, and
// the label becomes the range title, a dash and the name. Nothing is exported when there are no
// figures.
void CashierDashboardScreen::exportPdf(std::optional<QString> cashierName)
{
    const QString title = cashierRangeTitle(m_period);
    QList<CashierSalesSummary> chosen;
    QString label = title;
    if (cashierName) {
        const CashierHubDetailView view = detailViewOf(*cashierName);
        if (!view.summary)
            return;
        // Copied by value: the view merely points into m_summaries, which a refresh may replace
        // while the detached export is still running.
        chosen << *view.summary;
        label = title + QStringLiteral(" \u2014 ") + view.name;
    } else {
        chosen = m_summaries;
    }
    if (chosen.isEmpty())
        return;
    // A bill that names its customer only by id prints the customer's name, as the sales sheet's does.
    QHash<QString, QString> customerNames;
    for (const CustomerModel& c : customersProvider().state().listOrEmpty())
        if (c.id && !c.id->isEmpty())
            customerNames.insert(*c.id, c.name);
    startDetached(exportCashierSummariesPdf(this, m_roster->state().allocations, reportBusiness(), label, std::move(chosen), std::nullopt,
                                            std::move(customerNames)));
}

void CashierDashboardScreen::pickCustomDateRange()
{
    startDetached([](QPointer<CashierDashboardScreen> self) -> QCoro::Task<> {
        const QDate today = Clock::instance().now().toLocalTime().date();
        // Without earlier custom dates the picker starts on the last seven days, today included:
        // on the 15th it offers the 9th to the 15th.
        RecycleBinDays initial{today.addDays(-6), today};
        if (self->m_period.customRange)
            initial = RecycleBinDays{self->m_period.customRange->first, self->m_period.customRange->last};
        QCoro::Task<std::optional<RecycleBinDays>> picking = pickDateRange(self, initial, QDate(2020, 1, 1), QDate(today.year() + 1, 12, 31));
        const std::optional<RecycleBinDays> picked = co_await std::move(picking);
        // A cancelled picker returns no value, and the period stays as it was.
        if (self && picked)
            self->setCustomRange(CashierDateRange{picked->first, picked->last});
    }(QPointer<CashierDashboardScreen>(this)));
}

// The code is read asynchronously, so the header is first drawn without it and drawn again when it
// arrives. Until then copyOwnerCode finds it empty and does nothing.
void CashierDashboardScreen::loadOwnerCode()
{
    startDetached([](QPointer<CashierDashboardScreen> self) -> QCoro::Task<> {
        QCoro::Task<QString> reading = DeviceSessionService::instance().getOwnerMobileNumber();
        const QString code = co_await std::move(reading);
        if (!self)
            co_return;
        self->m_ownerCode = code;
        self->refreshHeader();
    }(QPointer<CashierDashboardScreen>(this)));
}

void CashierDashboardScreen::copyOwnerCode()
{
    if (m_ownerCode.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(m_ownerCode);
    SnackBar::show(this, translate(QStringLiteral("Owner Code %1 copied")).arg(m_ownerCode), SnackKind::success);
}

// Registers a factory under the page's name. The route arguments are ignored, and the screen is
// created without a parent, so whoever asks for the page has to take it over.
void registerCashierDashboardPage()
{
    PageRegistry::instance().add(QStringLiteral("CashierDashboardScreen"), [](const QVariantMap&) { return new CashierDashboardScreen; });
}

} // namespace tv

#include "moc_cashier_dashboard_screen.cpp"
