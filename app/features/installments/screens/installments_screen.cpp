/*
 * Builds the installments ledger page and keeps it in step with the plan store. A store or
 * currency change runs refresh(), which picks the loading, error or list page, copies the plans
 * and derives the search texts, the figures and the tab counts from them. Typing and tab clicks
 * work on those copies, and refilter() turns them into row numbers for the card list. Card signals
 * open sheets and messages or start the two coroutines that write to the store. The constructor
 * has to build the app bar and the header before it connects signals and refreshes, since both use
 * the widgets made there.
 */
#include "installments_screen.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/installments/state/installment_notifier.h"
#include "features/installments/widgets/installment_card_colours.h"
#include "features/installments/widgets/installment_card_list.h"
#include "features/installments/widgets/installment_message_sending.h"
#include "features/installments/widgets/installment_overview.h"
#include "features/installments/widgets/installment_sheets.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QString kLedgerTitle = QStringLiteral("Installments Ledger (اقساط)");

// A tab's chip: its label and count badge side by side, as wide as they ask.
class LedgerTabChip : public QPushButton {
public:
    using QPushButton::QPushButton;
    // QPushButton works out its size from its text and icon and takes no notice of a layout. The
    // chip has no text of its own, so the size has to come from the layout that holds the label
    // and the badge.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QPushButton::sizeHint(); }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// Page numbers inside m_body. They must match the order of the addWidget() calls in the
// constructor: spinner, error, list.
enum LedgerPage { ledgerLoadingPage = 0, ledgerErrorPage = 1, ledgerListPage = 2 };

InstallmentNotifier& installmentStore()
{
    return installmentsProvider(AppContext::current().scope());
}

} // namespace

InstallmentsScreen::InstallmentsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("installmentsScreen");
    auto* content = new QWidget;
    content->setObjectName("installmentsContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());

    m_body = new QStackedWidget(content);
    m_body->setObjectName("installmentsBody");
    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new Spinner(32, loading), 0, Qt::AlignCenter);
    loadingColumn->addStretch(1);
    m_body->addWidget(loading);

    auto* failed = new QWidget;
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch(1);
    auto* failedIcon = new QLabel(failed);
    failedIcon->setPixmap(makeIcon(IconKind::error, installment_colours::red, 48).pixmap(48, 48));
    failedColumn->addWidget(failedIcon, 0, Qt::AlignCenter);
    m_error = textLabel(QString(), "bodyMedium", failed, Qt::AlignCenter);
    m_error->setObjectName("installmentsError");
    failedColumn->addWidget(m_error);
    m_retry = new KitButton(translate(QStringLiteral("Retry")), ButtonKind::filled, IconKind::refresh, failed);
    m_retry->setObjectName("installmentsRetry");
    failedColumn->addWidget(m_retry, 0, Qt::AlignCenter);
    failedColumn->addStretch(1);
    m_body->addWidget(failed);

    m_list = new InstallmentCardList;
    // buildHeader() also fills m_overview, m_search, m_tabs and m_empty. The header belongs to the
    // list, so all of these disappear with it while the loading or error page is shown.
    m_list->setHeader(buildHeader());
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);

    // "New Plan" stands below the list, never over a card.
    auto* footer = new QWidget(content);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(12, 8, 12, 10);
    footerRow->addStretch(1);
    m_newPlan = new KitButton(translate(QStringLiteral("New Plan")), ButtonKind::filled, IconKind::add, footer);
    m_newPlan->setObjectName("installmentsNewPlan");
    footerRow->addWidget(m_newPlan);
    column->addWidget(footer);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/installments"), translate(kLedgerTitle), this);
    root->addWidget(m_frame);
    // The back button is shown only while the page stands without the desktop frame. The signal
    // covers later changes, so the lambda is also called once by hand for the state at the start.
    auto followFrame = [this](bool framed) { m_back->setVisible(!framed); };
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, followFrame);
    followFrame(m_frame->isFramed());

    connectCards();
    connect(m_retry, &QPushButton::clicked, this, [] { startDetached(installmentStore().load()); });
    connect(m_newPlan, &QPushButton::clicked, this, [this] { showNewInstallmentSheet(this); });

    InstallmentNotifier& plans = installmentStore();
    connect(&plans, &Notifier::changed, this, &InstallmentsScreen::refresh);
    connect(&currencyProvider(), &Notifier::changed, this, &InstallmentsScreen::refresh);
    // The chips carry their colours in their own style sheets, so a theme change has to write
    // those again.
    KitTheme::follow(this, [this] { showTabCounts(); });
    refresh();
    // Loads only when the store has neither finished a load nor holds a list. The queued call lets
    // the constructor return before the load begins, and with this as its context it is dropped if
    // the screen is destroyed first.
    if (!plans.state().loaded() && !plans.state().list)
        QMetaObject::invokeMethod(
            this, [] { startDetached(installmentStore().load()); }, Qt::QueuedConnection);
}

InstallmentsScreen::~InstallmentsScreen() = default;

QWidget* InstallmentsScreen::buildAppBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = toolAppBar("installmentsAppBar", nullptr, &row);
    m_back = appBarTool(IconKind::back, translate(QStringLiteral("Back")), "installmentsBack", bar);
    connect(m_back, &QToolButton::clicked, this, [] { goBackOrDashboard(); });
    row->addWidget(m_back);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* title = new ElidedLabel(translate(kLedgerTitle), "appBarTitle", 1, bar);
    title->setObjectName("installmentsTitle");
    QFont bold = title->font();
    bold.setPointSizeF(14);
    bold.setBold(true);
    title->setFont(bold);
    titles->addWidget(title);
    auto* subtitle = new ElidedLabel(translate(QStringLiteral("EMI, BNPL & Installment Plans")), "appBarTitle", 1, bar);
    subtitle->setObjectName("installmentsSubtitle");
    QFont small = subtitle->font();
    small.setPointSizeF(9);
    subtitle->setFont(small);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    m_share = appBarTool(IconKind::share, translate(QStringLiteral("Share Portfolio Summary")), "installmentsShare", bar);
    row->addWidget(m_share);
    m_refresh = appBarTool(IconKind::refresh, translate(QStringLiteral("Refresh Plans")), "installmentsRefresh", bar);
    row->addWidget(m_refresh);
    connect(m_share, &QToolButton::clicked, this, &InstallmentsScreen::sharePortfolioSummary);
    connect(m_refresh, &QToolButton::clicked, this, [] { startDetached(installmentStore().load()); });
    return bar;
}

QWidget* InstallmentsScreen::buildHeader()
{
    auto* header = new QWidget;
    header->setObjectName("installmentsHeader");
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(10);
    m_overview = new InstallmentOverview(header);
    column->addWidget(m_overview);

    m_search = new QLineEdit(header);
    m_search->setObjectName("installmentsSearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Search by customer, phone, item, or guarantor...")));
    m_search->addAction(makeIcon(IconKind::search, KitTheme::colors().bodyMedium, 20), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(40);
    column->addWidget(m_search);
    connect(m_search, &QLineEdit::textChanged, this, &InstallmentsScreen::setSearchQuery);

    // The four tabs wrap onto a second line where a phone's width cannot hold them.
    auto* tabsRowHolder = new QWidget(header);
    tabsRowHolder->setObjectName("installmentsTabs");
    auto* tabsRow = new FlowLayout(tabsRowHolder, 8, 8);
    tabsRow->setContentsMargins(0, 0, 0, 0);
    // The key ties a chip together: tabChip() finds the chip by its tabKey property, and
    // showTabCounts() finds the label and badge by object names ending in the key. These names
    // have to change in both places.
    for (const QString& key : {kAllTab, kActiveTab, kOverdueTab, kCompletedTab}) {
        auto* chip = new LedgerTabChip(tabsRowHolder);
        chip->setObjectName(QStringLiteral("installmentsTab_") + key);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setProperty("tabKey", key);
        auto* inside = new QHBoxLayout(chip);
        inside->setContentsMargins(12, 6, 8, 6);
        inside->setSpacing(6);
        auto* label = new QLabel(chip);
        label->setObjectName(QStringLiteral("installmentsTabLabel_") + key);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(label);
        auto* badge = new QLabel(chip);
        badge->setObjectName(QStringLiteral("installmentsTabCount_") + key);
        badge->setAlignment(Qt::AlignCenter);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(badge);
        tabsRow->addWidget(chip);
        m_tabs << chip;
        connect(chip, &QPushButton::clicked, this, [this, key] { selectTab(key); });
    }
    column->addWidget(tabsRowHolder);

    m_empty = new QWidget(header);
    m_empty->setObjectName("installmentsEmpty");
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(12, 40, 12, 40);
    emptyColumn->setSpacing(8);
    auto* emptyIcon = new QLabel(m_empty);
    emptyIcon->setPixmap(makeIcon(IconKind::calendar, KitTheme::colors().bodyMedium, 56).pixmap(56, 56));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignCenter);
    QLabel* emptyTitle = textLabel(translate(QStringLiteral("No Installment Plans Found")), "bodyLarge", m_empty, Qt::AlignCenter);
    emptyTitle->setObjectName("installmentsEmptyTitle");
    QFont bold = emptyTitle->font();
    bold.setBold(true);
    emptyTitle->setFont(bold);
    emptyColumn->addWidget(emptyTitle);
    QLabel* emptyHint = textLabel(translate(QStringLiteral("Tap \"+ New Plan\" to create a professional installment plan")), "bodyMedium",
                                  m_empty, Qt::AlignCenter);
    emptyHint->setObjectName("installmentsEmptyHint");
    emptyColumn->addWidget(emptyHint);
    m_empty->hide();
    column->addWidget(m_empty);
    return header;
}

// The list reports which plan a card was used for, and the answer is chosen here. The currency
// symbol is read when the signal arrives, not when it is connected, so a later currency change is
// followed.
void InstallmentsScreen::connectCards()
{
    connect(m_list, &InstallmentCardList::payRequested, this,
            [this](const InstallmentModel& plan) { showInstallmentPaymentSheet(this, plan, symbol()); });
    connect(m_list, &InstallmentCardList::scheduleRequested, this,
            [this](const InstallmentModel& plan) { showInstallmentScheduleSheet(this, plan, symbol()); });
    connect(m_list, &InstallmentCardList::reminderRequested, this,
            [this](const InstallmentModel& plan) { sendInstallmentReminder(this, plan, symbol()); });
    connect(m_list, &InstallmentCardList::chatRequested, this, [this](const InstallmentModel& plan) {
        if (plan.customerPhone && !plan.customerPhone->isEmpty())
            openInstallmentChat(this, *plan.customerPhone, plan);
    });
    connect(m_list, &InstallmentCardList::statementRequested, this,
            [this](const InstallmentModel& plan) { shareInstallmentPlan(this, plan, symbol()); });
    connect(m_list, &InstallmentCardList::completeRequested, this,
            [this](const InstallmentModel& plan) { startDetached(markCompleted(plan.id)); });
    connect(m_list, &InstallmentCardList::deleteRequested, this, [this](const InstallmentModel& plan) { confirmDelete(plan.id); });
}

QString InstallmentsScreen::symbol() const
{
    return currencyProvider().state().symbol();
}

// Returns null for a key no chip carries. showTabCounts() uses the result unchecked, which holds
// because buildHeader() makes a chip for each of the four keys it asks for.
QPushButton* InstallmentsScreen::tabChip(const QString& tab) const
{
    for (QPushButton* chip : m_tabs)
        if (chip->property("tabKey").toString() == tab)
            return chip;
    return nullptr;
}

QString InstallmentsScreen::searchText(const InstallmentModel& plan)
{
    // One text per plan, its parts apart, so a query never matches across two of them.
    const QChar apart(u'\n');
    // A missing part becomes empty but keeps its separator. A plan with only the phone "0300" and
    // the item "fridge" is found by "030" or "fridge" but not by "0300fridge".
    return (plan.customerName.value_or(QString()) + apart + plan.customerPhone.value_or(QString()) + apart + plan.itemName.value_or(QString())
            + apart + plan.guarantorName.value_or(QString()))
        .toLower();
}

// A plan has to pass the tab first and then the query; kAllTab matches none of the tab checks and
// so leaves the choice to the query. With an empty query and the Active tab, plans with the
// statuses active, completed, active give rows 0 and 2.
QList<int> InstallmentsScreen::filteredRows(const QList<InstallmentModel>& plans, const QStringList& haystacks, const QString& tab,
                                            const QString& query)
{
    // Prepared the same way as searchText(), so "  FRIDGE " looks for "fridge". A query of spaces
    // alone becomes empty and filters nothing out.
    const QString needle = query.trimmed().toLower();
    QList<int> rows;
    rows.reserve(plans.size());
    for (int i = 0; i < plans.size(); ++i) {
        const InstallmentModel& plan = plans[i];
        if (tab == kActiveTab && plan.status != InstallmentModel::kActive)
            continue;
        if (tab == kCompletedTab && plan.status != InstallmentModel::kCompleted)
            continue;
        if (tab == kOverdueTab && !plan.isOverdue())
            continue;
        // The search texts run parallel to the plans by index. A plan beyond their end has its
        // text made on the spot, so a short or empty list costs time but gives the same rows.
        if (!needle.isEmpty() && !(i < haystacks.size() ? haystacks[i] : searchText(plan)).contains(needle))
            continue;
        rows.append(i);
    }
    return rows;
}

void InstallmentsScreen::setSearchQuery(const QString& query)
{
    if (query == m_query)
        return;
    // Stored before the box is touched: setText() sends textChanged, which calls this method
    // again, and that inner call must find the query unchanged and return.
    m_query = query;
    // The box is written only for a query set from code. When the user types, it already holds the
    // text, and writing it again would move the cursor to the end.
    if (m_search->text() != query)
        m_search->setText(query);
    refilter();
}

// The tab has to be stored before both calls, which read it. Clicking the chip already chosen
// comes here too: a checkable button unchecks itself on the click, and showTabCounts() checks it
// again.
void InstallmentsScreen::selectTab(const QString& tab)
{
    m_tab = tab;
    showTabCounts();
    refilter();
}

void InstallmentsScreen::refresh()
{
    const InstallmentNotifier::State& state = installmentStore().state();
    // An error comes first, even when the store still holds a list, and returns before m_plans is
    // touched, so the last figures and rows stay in memory behind the error page.
    if (state.status == InstallmentNotifier::State::Status::error) {
        m_error->setText(translate(QStringLiteral("Error: %1")).arg(state.error.value_or(QString())));
        m_body->setCurrentIndex(ledgerErrorPage);
        return;
    }
    // The spinner is for a load with nothing to show yet. A reload with a list at hand falls
    // through and keeps the cards in view.
    if (state.isLoading() && !state.list) {
        m_body->setCurrentIndex(ledgerLoadingPage);
        return;
    }
    m_body->setCurrentIndex(ledgerListPage);
    // Once per list: the figures, the tab counts and the texts the search looks into.
    m_plans = state.listOrEmpty();
    // Rebuilt together with m_plans so that entry i is the text of plan i; filteredRows() pairs
    // the two by index.
    m_haystacks.clear();
    m_haystacks.reserve(m_plans.size());
    for (const InstallmentModel& plan : m_plans)
        m_haystacks.append(searchText(plan));
    m_portfolio = InstallmentPortfolio::of(m_plans);
    m_overview->showFigures(m_portfolio, symbol());
    showTabCounts();
    refilter();
}

// Writes the texts, checked state and colours of the four chips from m_portfolio, m_tab and the
// theme. The counts cover the whole list, so they do not move with the search.
void InstallmentsScreen::showTabCounts()
{
    const ThemeColors& c = KitTheme::colors();
    const struct {
        QString key;
        QString label;
        int count;
        QColor badge;
    } tabs[] = {
        {kAllTab, translate(QStringLiteral("All Plans")), m_portfolio.planCount, c.bodyMedium},
        {kActiveTab, translate(QStringLiteral("Active")), m_portfolio.activeCount, c.bodyMedium},
        {kOverdueTab, translate(QStringLiteral("Overdue")), m_portfolio.overdueCount, m_portfolio.overdueCount > 0 ? installment_colours::red : c.bodyMedium},
        {kCompletedTab, translate(QStringLiteral("Completed")), m_portfolio.completedCount, installment_colours::green},
    };
    for (const auto& t : tabs) {
        QPushButton* chip = tabChip(t.key);
        const bool selected = t.key == m_tab;
        chip->setChecked(selected);
        auto* label = chip->findChild<QLabel*>(QStringLiteral("installmentsTabLabel_") + t.key);
        auto* badge = chip->findChild<QLabel*>(QStringLiteral("installmentsTabCount_") + t.key);
        label->setText(t.label);
        badge->setText(QString::number(t.count));
        // The button's own text is empty, so a screen reader needs this name, for example "Overdue
        // 3".
        chip->setAccessibleName(t.label + u' ' + QString::number(t.count));
        chip->setStyleSheet(selected ? QStringLiteral("QPushButton { background: %1; border: 1px solid %1; border-radius: 16px; }").arg(installment_colours::indigo.name())
                                     : QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 16px; }")
                                           .arg(c.card.name(), c.fieldBorder.name()));
        label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; background: transparent;")
                                 .arg(selected ? QStringLiteral("white") : c.bodyLarge.name()));
        // An unselected badge shows its colour as text on a 15 percent tint of itself. Overdue
        // with 3 plans is red in this way; with 0 it takes the neutral text colour.
        badge->setStyleSheet(selected ? QStringLiteral("background: white; color: %1; border-radius: 9px; padding: 0 6px; font-weight: bold;")
                                            .arg(installment_colours::indigo.name())
                                      : QStringLiteral("background: %1; color: %2; border-radius: 9px; padding: 0 6px; font-weight: bold;")
                                            .arg(KitTheme::rgba(t.badge, 0.15), t.badge.name()));
    }
}

// The last step after a new list, tab or query. The rows are places in m_plans, so both go to the
// card list together. The empty notice covers a store without plans as well as a filter that
// matches none.
void InstallmentsScreen::refilter()
{
    QList<int> rows = filteredRows(m_plans, m_haystacks, m_tab, m_query);
    m_empty->setVisible(rows.isEmpty());
    m_list->setPlans(m_plans, std::move(rows), symbol());
}

// The id is taken by value because the coroutine goes on after the caller's plan may be gone. Only
// a failure shows a message; the result is returned either way.
QCoro::Task<bool> InstallmentsScreen::markCompleted(QString planId)
{
    // The user may leave while the store is writing. This pointer turns null when the screen is
    // destroyed, and after the await the screen is touched only through it.
    QPointer<InstallmentsScreen> self(this);
    InstallmentNotifier& plans = installmentStore();
    QCoro::Task<bool> marking = plans.updateStatus(planId);
    const bool done = co_await std::move(marking);
    if (!done && self)
        SnackBar::show(self, translate(plans.lastError().value_or(QStringLiteral("The plan could not be marked completed."))), SnackKind::error);
    co_return done;
}

// Follows the same pattern as markCompleted(). The store's last error is shown when there is one,
// and the general sentence otherwise.
QCoro::Task<bool> InstallmentsScreen::deletePlan(QString planId)
{
    QPointer<InstallmentsScreen> self(this);
    InstallmentNotifier& plans = installmentStore();
    QCoro::Task<bool> deleting = plans.deleteInstallment(planId);
    const bool done = co_await std::move(deleting);
    if (!done && self)
        SnackBar::show(self, translate(plans.lastError().value_or(QStringLiteral("The plan could not be deleted."))), SnackKind::error);
    co_return done;
}

// Opening the dialog returns at once, so the answer arrives later through the signals. The dialog
// therefore lives on the heap and frees itself on closing, and the lambda keeps its own copy of
// the id.
void InstallmentsScreen::confirmDelete(const QString& planId)
{
    auto* dialog = new AppDialog(translate(QStringLiteral("Delete Plan?")), window());
    dialog->setObjectName("installmentsDeleteDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QLabel* text = textLabel(translate(QStringLiteral("Are you sure you want to delete this installment plan? This action cannot be undone.")),
                             "bodyLarge", dialog->panel());
    text->setObjectName("installmentsDeleteText");
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName("installmentsDeleteCancel");
    KitButton* confirm = dialog->addAction(translate(QStringLiteral("Delete")), ButtonKind::danger);
    confirm->setObjectName("installmentsDeleteConfirm");
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, [this, dialog, planId] {
        dialog->accept();
        startDetached(deletePlan(planId));
    });
    dialog->open();
}

// Reads the store's list and not the filtered rows, so the tab and the search do not narrow the
// summary. No list yet and an empty list get the same message.
void InstallmentsScreen::sharePortfolioSummary()
{
    const InstallmentNotifier::State& state = installmentStore().state();
    const std::optional<QList<InstallmentModel>> plans = state.dataList();
    if (!plans || plans->isEmpty()) {
        SnackBar::show(this, translate(QStringLiteral("No installment plans to share")));
        return;
    }
    shareInstallmentPortfolio(this, *plans, symbol());
}

// The factory builds a new screen on each call and ignores the page arguments.
void registerInstallmentsPage()
{
    PageRegistry::instance().add(QStringLiteral("InstallmentsScreen"), [](const QVariantMap&) { return new InstallmentsScreen; });
}

} // namespace tv

#include "moc_installments_screen.cpp"
