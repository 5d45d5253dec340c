/*
 * Builds the party hub: a tab bar over a stack of pages, with a search row shared by the party
 * tabs. The tab bar's current index is the one source of truth; tabChanged carries it to the
 * stack, the search field and the frame. Search text lives in a provider per tab, not in the
 * field. Data is loaded by detached tasks that reloadStores starts, while restyle reapplies texts
 * and colours whenever the language or theme changes.
 */
#include "party_screen.h"

#include "core/app_context.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "features/banks/state/bank_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/parties/state/party_balances_notifier.h"
#include "features/parties/models/party_hub_tabs.h"
#include "features/parties/state/party_list_notifiers.h"
#include "features/parties/widgets/party_filter_sheet.h"
#include "features/parties/widgets/party_hub_tab_page.h"
#include "features/parties/widgets/party_report_actions.h"
#include "features/shell/widgets/coming_later_page.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Takes the page from the registry if it is there, and a placeholder if it is not registered or
// its construction throws, so the hub opens either way.
QWidget* buildAllEntriesPage()
{
    const QString page = QStringLiteral("AllTransactionsScreen");
    if (PageRegistry::instance().has(page)) {
        try {
            return PageRegistry::instance().create(page, {{QStringLiteral("embedded"), true}});
        } catch (...) {
            // The exception's text has to be read inside the handler, while the exception is still
            // current.
            error_hooks::frameworkError(error_hooks::currentExceptionText());
        }
    }
    auto* later = new ComingLaterPage(translate(QStringLiteral("All Transactions")));
    later->setOwnBarVisible(false);
    return later;
}

} // namespace

// The tab is clamped once here, so m_initialTab can serve as an index into the tabs and the stack
// below.
PartyScreen::PartyScreen(int initialTab, QWidget* parent)
    : QWidget(parent), m_scope(AppContext::current().scope()), m_initialTab(party_hub::clampTab(initialTab))
{
    setObjectName("partyScreen");
    auto* content = new QWidget;
    content->setObjectName("partyScreenContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new AppBar(translate(QStringLiteral("Party")), content);
    m_collection = new QToolButton(m_bar);
    m_collection->setObjectName("partyCollectionBadge");
    m_collection->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_collection->setFocusPolicy(Qt::NoFocus);
    // The badge joins the bar's row only if that layout is a QHBoxLayout; otherwise it stays a
    // child of the bar that no layout positions.
    if (auto* row = qobject_cast<QHBoxLayout*>(m_bar->layout()))
        row->addWidget(m_collection);
    connect(m_bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    column->addWidget(m_bar);

    m_tabs = new QTabBar(content);
    m_tabs->setObjectName("partyTabs");
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    for (const PartyHubTab& tab : party_hub::tabs())
        m_tabs->addTab(translate(tab.label));
    column->addWidget(m_tabs);

    // The search bar lines up with the tab pages' centred column.
    m_searchBar = new QWidget(content);
    m_searchBar->setObjectName("partySearchBar");
    auto* searchCentre = new QHBoxLayout(m_searchBar);
    searchCentre->setContentsMargins(0, 0, 0, 0);
    auto* searchColumn = new QWidget(m_searchBar);
    searchColumn->setMaximumWidth(PartyHubTabPage::kMaxWidth);
    searchCentre->addWidget(searchColumn, 1);
    auto* searchRow = new QHBoxLayout(searchColumn);
    searchRow->setContentsMargins(12, 8, 12, 0);
    m_search = new QLineEdit(searchColumn);
    m_search->setObjectName("partySearch");
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(40);
    m_filter = new QToolButton(searchColumn);
    m_filter->setObjectName("partyFilterButton");
    m_pdf = new QToolButton(searchColumn);
    m_pdf->setObjectName("partyPdfButton");
    for (QToolButton* b : {m_filter, m_pdf}) {
        b->setIconSize(QSize(24, 24));
        b->setMinimumSize(40, 40);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::StrongFocus);
    }
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_filter);
    searchRow->addWidget(m_pdf);
    column->addWidget(m_searchBar);

    m_pages = new QStackedWidget(content);
    // Pages 0 to 2 go in by tab index and the all-entries page follows as 3. Stack index and tab
    // index must stay equal, because tabChanged passes one for the other.
    for (int i = 0; i < party_hub::kAllTransactionsTab; ++i) {
        auto* page = new PartyHubTabPage(m_scope, i, m_pages);
        connect(page, &PartyHubTabPage::partyChosen, this, &PartyScreen::openParty);
        connect(page, &PartyHubTabPage::addRequested, this, [](const QString& route) { startDetached(routerProvider().push(route)); });
        connect(page, &PartyHubTabPage::allEntriesRequested, this,
                [] { startDetached(routerProvider().push(QStringLiteral("/all-transactions"))); });
        m_pages->addWidget(page);
        m_partyPages.append(page);
    }
    // The all-entries view is the ledger screens' own page, shown here without its bar.
    m_allEntries = buildAllEntriesPage();
    m_pages->addWidget(m_allEntries);
    column->addWidget(m_pages, 1);

    m_frame = new DesktopLayoutScaffold(content, party_hub::frameRoute(m_initialTab), translate(party_hub::frameTitle(m_initialTab)), this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_frame);
    const auto framed = [this](bool on) { m_bar->setBackVisible(!on); };
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, framed);
    // The signal reports later changes only, so the back button's first state is set by hand.
    framed(m_frame->isFramed());

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Stores the text under the tab that is showing, which lets each party tab keep its own
        // search.
        if (currentTab() < party_hub::kAllTransactionsTab)
            partySearchQueryProvider(m_scope, currentTabName()).setState(text);
    });
    connect(m_filter, &QToolButton::clicked, this, &PartyScreen::openFilterSheet);
    connect(m_pdf, &QToolButton::clicked, this, &PartyScreen::openReportChooser);
    // Selected before the signal is connected, so tabChanged runs exactly once, by the direct call
    // below. Relying on the signal would fail for tab 0, which is already current and emits
    // nothing.
    m_tabs->setCurrentIndex(m_initialTab);
    connect(m_tabs, &QTabBar::currentChanged, this, &PartyScreen::tabChanged);
    connect(&localeProvider(), &Notifier::changed, this, &PartyScreen::restyle);
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
    tabChanged(m_initialTab);
    setFocusProxy(m_search);

    QPointer<PartyScreen> self(this);
    // The first load waits for the event loop, so the constructor finishes before any store is
    // asked to load. This is the one call that also loads the banks.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->reloadStores(true);
    });
}

int PartyScreen::currentTab() const
{
    return m_tabs->currentIndex();
}

QString PartyScreen::currentTabName() const
{
    return party_hub::tabName(currentTab());
}

PartyHubTabPage* PartyScreen::tabPage(int index) const
{
    // The all-entries page is not in m_partyPages, so index 3 gives null just as an index out of
    // range does.
    return index >= 0 && index < m_partyPages.size() ? m_partyPages[index] : nullptr;
}

void PartyScreen::setInitialTab(int tab)
{
    const int clamped = party_hub::clampTab(tab);
    // Compared with the last tab requested, not the one showing: if the screen was opened on 2 and
    // the user moved to 0, asking for 2 again leaves them on 0.
    if (clamped == m_initialTab)
        return;
    // Set before the tab bar changes, because tabChanged compares against it and then skips the
    // reload while the screen is hidden.
    m_initialTab = clamped;
    if (m_tabs->currentIndex() != clamped)
        m_tabs->setCurrentIndex(clamped);
}

void PartyScreen::tabChanged(int index)
{
    const bool partyTab = index < party_hub::kAllTransactionsTab;
    m_searchBar->setVisible(partyTab);
    m_pages->setCurrentIndex(index);
    if (partyTab) {
        // Without the blocker, filling in the stored query would fire textChanged and write it
        // back to the provider as if it had been typed.
        const QSignalBlocker quiet(m_search);
        m_search->setText(partySearchQueryProvider(m_scope, currentTabName()).state());
    }
    m_frame->setCurrentRoute(party_hub::frameRoute(index));
    m_frame->setTitle(translate(party_hub::frameTitle(index)));
    // The constructor's own call arrives with the initial tab on a screen not yet visible and
    // loads nothing here; the deferred load covers it.
    if (index != m_initialTab || isVisible())
        reloadStores(false);
}

// Returns before the data arrives, since the loads run detached. Banks are left out on tab changes
// and on the return from a party.
void PartyScreen::reloadStores(bool withBanks)
{
    startDetached(customersProvider(m_scope).loadCustomers());
    startDetached(suppliersProvider(m_scope).loadSuppliers());
    // The balances are read from the books, not from the entry stores' lists.
    partyBalancesProvider(m_scope).invalidate();
    if (withBanks)
        startDetached(bankAccountsProvider(m_scope).loadBanks());
}

void PartyScreen::openParty(const QString& route)
{
    QPointer<PartyScreen> self(this);
    // The lambda captures nothing on purpose: it is a temporary that dies while the coroutine is
    // suspended, and its captures would die with it. Parameters are copied into the coroutine's
    // frame and live on.
    startDetached([](QPointer<PartyScreen> self, QString route) -> QCoro::Task<> {
        QCoro::Task<QVariant> pushed = routerProvider().push(std::move(route));
        co_await std::move(pushed);
        // The screen may have been destroyed during the wait. If it still exists it reloads, as
        // the party's page may have changed names or balances.
        if (self)
            self->reloadStores(false);
    }(self, route));
}

void PartyScreen::openFilterSheet()
{
    // The button is hidden along with the search row on this tab; the check also covers calls that
    // don't come from a click.
    if (currentTab() >= party_hub::kAllTransactionsTab)
        return;
    auto* sheet = new PartyFilterSheet(m_scope, currentTabName(), window());
    // open() returns at once, so the sheet must outlive this function. Its parent is the window,
    // and without deleteLater each use would leave another closed sheet there.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->open();
}

void PartyScreen::openReportChooser()
{
    if (currentTab() >= party_hub::kAllTransactionsTab)
        return;
    const QString tab = currentTabName();
    startDetached(party_reports::openReportChooser(this, m_scope, tab, tab));
}

// Must be repeatable, as it runs at construction and again on each language or theme change. It
// therefore sets values outright and removes what it would otherwise add twice.
void PartyScreen::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    const bool rtl = localeProvider().state().isRightToLeft();
    // Child widgets inherit this direction unless they set their own, so the bar, tabs and search
    // row mirror together.
    setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    m_bar->setTitle(translate(QStringLiteral("Party")));
    m_collection->setText(translate(QStringLiteral("COLLECTION")));
    m_collection->setIcon(makeIcon(IconKind::bell, Qt::white, 18));
    m_collection->setStyleSheet(QStringLiteral("QToolButton { color: white; background: %1; border-radius: 12px; padding: 3px 10px; font-weight: 600; }")
                                    .arg(KitTheme::rgba(Qt::white, 0.18)));
    for (int i = 0; i < party_hub::kTabCount; ++i)
        m_tabs->setTabText(i, translate(party_hub::tabs()[i].label));
    m_search->setPlaceholderText(translate(QStringLiteral("Search name, city, mobile")));
    const QList<QAction*> actions = m_search->actions();
    // The old search icon goes before the new one is added; otherwise each restyle would put one
    // more icon in the field.
    for (QAction* a : actions)
        m_search->removeAction(a);
    m_search->addAction(makeIcon(IconKind::search, c.bodyMedium, 20), QLineEdit::LeadingPosition);
    m_filter->setIcon(makeIcon(IconKind::menu, c.primary, 24));
    m_filter->setToolTip(translate(QStringLiteral("Filter")));
    m_pdf->setIcon(makeIcon(IconKind::pdf, c.primary, 24));
    m_pdf->setToolTip(QStringLiteral("PDF"));
    // The third colour fills both places marked %3, so the selected tab's text and its underline
    // match.
    m_tabs->setStyleSheet(QStringLiteral("QTabBar { background: %1; } QTabBar::tab { color: %2; padding: 10px 18px; background: transparent; }"
                                         "QTabBar::tab:selected { color: %3; border-bottom: 3px solid %3; font-weight: 600; }")
                              .arg(c.appBar.name(), KitTheme::rgba(c.appBarForeground, 0.75), c.appBarForeground.name()));
    // The title depends on the tab as well as the language, so it is worked out from the tab
    // showing now, not the initial one.
    m_frame->setTitle(translate(party_hub::frameTitle(currentTab())));
}

} // namespace tv

#include "moc_party_screen.cpp"
