/*
 * Shows the reports hub: period tabs over a list of entries whose header holds the profit cards,
 * graphs, overview, book reports and sales records. The chosen period, business name, currency
 * symbol and period start are kept together in m_inputs, which the sections are given whenever it
 * changes. follow() ties the screen to the selected period's figures, refreshInputs() rebuilds
 * m_inputs and hands it on, and refreshFigures() writes the overview, the entry count and the
 * state of the list. A tab change or a scope reset runs the three in that order, since follow()
 * decides which rows the list holds before the figures are drawn.
 */
#include "reports_screen.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "core/widgets/underlined_tabs.h"
#include "features/business/state/business_notifier.h"
#include "features/reports/screens/hub/book_report_grid.h"
#include "features/reports/screens/hub/period_sales_records_section.h"
#include "features/reports/screens/hub/report_hub_actions.h"
#include "features/reports/screens/hub/report_hub_entry_list.h"
#include "features/reports/screens/hub/report_hub_figure_text.h"
#include "features/reports/screens/hub/report_hub_overview_grid.h"
#include "features/reports/screens/hub/report_hub_profit_cards.h"
#include "features/reports/screens/hub/reports_graphs_section.h"
#include "features/reports/state/period_providers.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QString kHubDefaultName = QStringLiteral("My Business");
const QString kHubEntries = QStringLiteral("entries");
const QString kHubNoEntries = QStringLiteral("No transactions recorded in this period.");
// The values are page indexes of m_entryState, so buildPage() has to add its pages in this same
// order.
enum HubEntryState { hubEntriesLoading, hubEntriesEmpty, hubEntriesFailed, hubEntriesListed };

QFrame* hubDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName("reportHubDivider");
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    const auto restyle = [line] { line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(KitTheme::colors().fieldBorder.name())); };
    restyle();
    KitTheme::follow(line, restyle);
    return line;
}

QString hubBusinessName(ProviderScope& scope)
{
    const std::optional<Business> business = businessProvider(scope).state().activeBusiness();
    // The name as typed; only a blank one gives way to the default.
    return business && !business->name.trimmed().isEmpty() ? business->name : kHubDefaultName;
}

} // namespace

ReportsScreen::ReportsScreen(QWidget* parent) : QWidget(parent), m_scope(AppContext::current().scope())
{
    setObjectName("reportsScreen");
    auto* content = new QWidget;
    content->setObjectName("reportsHubContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBar(content));

    QStringList labels;
    // The order matters: a tab's index is looked up in kTabPeriods, and selectPeriod() uses the
    // period's own number as a tab index.
    for (const char* label : {"Daily", "Weekly", "Monthly", "Yearly"})
        labels.append(QString::fromUtf8(label));
    m_tabs = underlinedTabs(labels, content);
    m_tabs->setObjectName("reportsHubTabs");
    column->addWidget(m_tabs);

    m_list = new ReportHubEntryList(content);
    // The context is taken once, here, and the reader goes on using that one; the period comes
    // from the list with each read.
    m_list->setReader([&context = AppContext::current()](ReportPeriod period, qint64 offset, int count) {
        return readPeriodEntries(context, period, offset, count);
    });
    // buildPage() creates the sections and labels that the refresh methods write to, so it has to
    // run before the first of them is called below.
    m_list->setHeader(buildPage());
    column->addWidget(m_list, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // The hub is English as its reports are, but for its few headings that translate(); the frame
    // around it speaks the user's language.
    content->setProperty("tvData", true);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/reports"), translate(QStringLiteral("Reports")), this);
    root->addWidget(m_frame);
    auto followFrame = [this](bool framed) { m_back->setVisible(!framed); };
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, followFrame);
    // The signal tells of changes only, so the back button's first state is set by hand.
    followFrame(m_frame->isFramed());

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // QTabBar reports -1 when no tab is current, and the upper bound keeps the index inside
        // kTabPeriods.
        if (index >= 0 && index < int(std::size(kTabPeriods)))
            selectPeriod(kTabPeriods[index]);
    });
    // A finished read may have failed, and refreshFigures() is where the list's readError() is
    // turned into the error page.
    connect(m_list, &ReportHubEntryList::stretchRead, this, &ReportsScreen::refreshFigures);
    connect(&m_scope, &ProviderScope::wasReset, this, [this] {
        // Another business: its stores are new.
        follow();
        m_profit->follow();
        refreshInputs();
        // Called outright, because refreshInputs() returns early when name, symbol and period
        // start are unchanged, while the figures now come from another store.
        refreshFigures();
    });
    connect(&localeProvider(m_scope), &Notifier::changed, this, &ReportsScreen::retranslate);
    // The first draw, for the period m_inputs starts with; from here on the connections keep the
    // screen up to date.
    follow();
    refreshInputs();
    refreshFigures();
}

QWidget* ReportsScreen::buildBar(QWidget* parent)
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = toolAppBar("reportsHubBar", parent, &row);
    m_back = appBarTool(IconKind::back, QStringLiteral("Back"), "reportsHubBack", bar);
    connect(m_back, &QToolButton::clicked, this, [] { goBackOrDashboard(); });
    row->addWidget(m_back);
    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(6, 0, 6, 0);
    titles->setSpacing(0);
    m_title = new ElidedLabel(kHubDefaultName, "appBarTitle", 1, bar);
    m_title->setObjectName("reportsHubTitle");
    QFont name = m_title->font();
    name.setPixelSize(17);
    name.setBold(true);
    m_title->setFont(name);
    titles->addWidget(m_title);
    auto* subtitle = new QLabel(QStringLiteral("Business Reports & Analytics"), bar);
    subtitle->setObjectName("reportsHubSubtitle");
    QFont small = subtitle->font();
    small.setPixelSize(12);
    subtitle->setFont(small);
    // In a row of its own, so it stands under the name on the reading side.
    auto* subtitleRow = new QHBoxLayout;
    subtitleRow->addWidget(subtitle);
    subtitleRow->addStretch(1);
    titles->addLayout(subtitleRow);
    row->addLayout(titles, 1);
    // The hub leads to the reports that are screens of their own: the sales tax and the analytics.
    auto* tax = appBarTool(IconKind::receiptLong, QStringLiteral("Tax Report"), "reportsHubTaxReport", bar);
    connect(tax, &QToolButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/reports/tax"))); });
    row->addWidget(tax);
    auto* analytics = appBarTool(IconKind::analytics, QStringLiteral("Business Analytics"), "reportsHubAnalytics", bar);
    connect(analytics, &QToolButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/analytics"))); });
    row->addWidget(analytics);
    m_share = appBarTool(IconKind::share, QStringLiteral("Share CSV"), "reportsHubShare", bar);
    connect(m_share, &QToolButton::clicked, this, &ReportsScreen::shareCsv);
    row->addWidget(m_share);
    m_pdf = appBarTool(IconKind::pdf, QStringLiteral("Print or Download PDF"), "reportsHubPdf", bar);
    // Name and symbol are read from m_inputs at the click, so the print carries the current ones
    // and not those of the moment the bar was built.
    connect(m_pdf, &QToolButton::clicked, this, [this] { startDetached(printReportHubLedgerBook(this, m_inputs.businessName, m_inputs.currencySymbol)); });
    row->addWidget(m_pdf);
    return bar;
}

QLabel* ReportsScreen::heading(const char* text, const char* name, QWidget* parent)
{
    const QString english = QString::fromUtf8(text);
    QLabel* label = textLabel(translate(english), "title", parent);
    label->setObjectName(QLatin1String(name));
    // The English text is kept beside its label because it is the key for translate(); the text
    // shown may already be in another language and could not be translated again.
    m_texts.append({label, english});
    return label;
}

QWidget* ReportsScreen::buildPage()
{
    auto* page = new QWidget;
    page->setObjectName("reportsHubPage");
    auto* column = new QVBoxLayout(page);
    // Sides as the cards below them, so the page reads as one column.
    column->setContentsMargins(12, 16, 12, 4);
    column->setSpacing(12);

    m_profit = new ReportHubProfitCards(m_scope, page);
    column->addWidget(m_profit);
    m_graphs = new ReportsGraphsSection(page);
    column->addWidget(m_graphs);

    column->addWidget(heading("Period Overview", "reportsHubOverviewHeading", page));
    m_overview = new ReportHubOverviewGrid(page);
    column->addWidget(m_overview);
    m_figuresError = textLabel(QString(), "bodyMedium", page);
    m_figuresError->setObjectName("reportsHubFiguresError");
    m_figuresError->hide();
    column->addWidget(m_figuresError);

    column->addWidget(hubDivider(page));
    column->addWidget(heading("Specific Book Reports", "reportsHubBooksHeading", page));
    QLabel* hint = textLabel(translate(QStringLiteral("Tap any report to Print or Save PDF")), "bodyMedium", page);
    hint->setObjectName("reportsHubBooksHint");
    m_texts.append({hint, QStringLiteral("Tap any report to Print or Save PDF")});
    column->addWidget(hint);
    m_grid = new BookReportGrid(page);
    column->addWidget(m_grid);

    m_sales = new PeriodSalesRecordsSection(page);
    column->addWidget(m_sales);

    column->addWidget(hubDivider(page));
    auto* listHead = new QHBoxLayout;
    listHead->setSpacing(8);
    listHead->addWidget(heading("Transactions List", "reportsHubListHeading", page), 1);
    // A placeholder until refreshFigures() has a count to write.
    m_count = textLabel(kReportHubFigureComing, "bodyMedium", page);
    m_count->setObjectName("reportsHubEntryCount");
    m_count->setWordWrap(false);
    listHead->addWidget(m_count);
    column->addLayout(listHead);

    m_entryState = new QStackedWidget(page);
    m_entryState->setObjectName("reportsHubEntryState");
    auto* loading = new QWidget(m_entryState);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->setContentsMargins(0, 12, 0, 12);
    loadingColumn->addWidget(new Spinner(28, loading), 0, Qt::AlignCenter);
    m_entryState->addWidget(loading);
    auto* empty = new QWidget(m_entryState);
    empty->setObjectName("reportsHubNoEntries");
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(16, 24, 16, 24);
    emptyColumn->setSpacing(8);
    auto* icon = new QLabel(empty);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(makeIcon(IconKind::analytics, KitTheme::colors().bodyMedium, 56).pixmap(56, 56));
    emptyColumn->addWidget(icon);
    QLabel* emptyText = textLabel(translate(kHubNoEntries), "bodyMedium", empty, Qt::AlignCenter);
    emptyText->setObjectName("reportsHubNoEntriesText");
    m_texts.append({emptyText, kHubNoEntries});
    emptyColumn->addWidget(emptyText);
    m_entryState->addWidget(empty);
    m_entryError = textLabel(QString(), "bodyMedium", m_entryState, Qt::AlignCenter);
    m_entryError->setObjectName("reportsHubEntriesError");
    m_entryState->addWidget(m_entryError);
    // With rows listed the state takes no room.
    m_entryState->addWidget(new QWidget(m_entryState));
    // The stack is as high as the page it shows, not as its highest one.
    const auto fitShown = [stack = m_entryState](int shown) {
        // QStackedWidget takes its size hint from the largest of its pages, but a page with an
        // Ignored policy counts as zero. With the loading page (0) shown, pages 1 to 3 are ignored
        // and the stack is just as high as the spinner's page.
        for (int i = 0; i < stack->count(); ++i)
            stack->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        stack->setVisible(shown != hubEntriesListed);
        // Has the surrounding layout measure the stack again, as its pages' policies have changed.
        stack->updateGeometry();
    };
    connect(m_entryState, &QStackedWidget::currentChanged, m_entryState, fitShown);
    // The first page became current while the stack was being filled, before the connection above,
    // so it is fitted by hand.
    fitShown(m_entryState->currentIndex());
    column->addWidget(m_entryState);
    return page;
}

void ReportsScreen::follow()
{
    // The selected period's figures only: a period not shown reads nothing on a write.
    disconnect(m_figuresLink);
    m_figuresLink = connect(&reportStatsProvider(m_scope, m_inputs.period), &Notifier::changed, this, [this] {
        const QueryState<PeriodFigures>& figures = reportStatsProvider(m_scope, m_inputs.period).state();
        // Fresh figures: the rows in sight are read again with them.
        if (figures.loaded())
            m_list->setEntries(m_inputs.period, figures.value->entryCount);
        refreshFigures();
    });
    // follow() runs again at each period change and reset; a unique connection keeps
    // refreshInputs() from being called several times for one change. Qt can tell duplicates apart
    // only for member functions, so a lambda would not do here.
    connect(&businessProvider(m_scope), &Notifier::changed, this, &ReportsScreen::refreshInputs, Qt::UniqueConnection);
    connect(&currencyProvider(m_scope), &Notifier::changed, this, &ReportsScreen::refreshInputs, Qt::UniqueConnection);
    const QueryState<PeriodFigures>& figures = reportStatsProvider(m_scope, m_inputs.period).state();
    // Three cases: loaded figures give the list its count, no value at all empties it, and a value
    // held while not loaded leaves the rows as they are, so they do not vanish during a reload.
    if (figures.loaded())
        m_list->setEntries(m_inputs.period, figures.value->entryCount);
    else if (!figures.value)
        m_list->clearEntries();
}

void ReportsScreen::selectPeriod(ReportPeriod period)
{
    // Moving the tab emits currentChanged, which calls this method again while it is still
    // running. That inner call does the switch, and the outer one then finds the period already
    // set and returns below.
    if (m_tabs->currentIndex() != int(period))
        m_tabs->setCurrentIndex(int(period));
    if (period == m_inputs.period)
        return;
    // Set before follow(), which reads the period from m_inputs. The rows are cleared first too,
    // as follow() may fill the list at once when the new period's figures are already loaded.
    m_inputs.period = period;
    m_list->clearEntries();
    follow();
    refreshInputs();
    refreshFigures();
}

void ReportsScreen::refreshInputs()
{
    ReportHubInputs inputs = m_inputs;
    inputs.businessName = hubBusinessName(m_scope);
    inputs.currencySymbol = currencyProvider(m_scope).state().symbol();
    // Worked out from the clock at each call, so a new period start makes the inputs differ and
    // reaches the sections with the next refresh.
    inputs.periodStart = QDateTime(ledger_totals::periodStart(inputs.period, Clock::instance().now().date()), QTime(0, 0));
    // These three are set before the comparison, so they are written even when nothing has
    // changed.
    m_title->setFullText(inputs.businessName);
    m_profit->setSymbol(inputs.currencySymbol);
    m_list->setSymbol(inputs.currencySymbol);
    // The first call has to pass even if the inputs equal the initial ones, or the graphs, the
    // book grid and the sales section would never be given any.
    if (m_inputsGiven && inputs == m_inputs)
        return;
    // Compared before m_inputs is overwritten; afterwards the two would be equal.
    const bool symbolChanged = inputs.currencySymbol != m_inputs.currencySymbol;
    m_inputs = inputs;
    m_inputsGiven = true;
    m_graphs->setInputs(m_inputs);
    m_grid->setInputs(m_inputs);
    m_sales->setInputs(m_inputs);
    // The overview's amounts carry the symbol, so they have to be written again with the new one.
    if (symbolChanged)
        refreshFigures();
}

void ReportsScreen::refreshFigures()
{
    const QueryState<PeriodFigures>& figures = reportStatsProvider(m_scope, m_inputs.period).state();
    m_overview->setFigures(figures, m_inputs.currencySymbol);
    const bool failed = figures.status == QueryState<PeriodFigures>::Status::error;
    m_figuresError->setText(failed ? figures.error.value_or(QString()) : QString());
    m_figuresError->setVisible(failed);
    // A failure goes before a value still held: when a reload fails, the count and the list's
    // state show the failure and not the older number.
    if (!figures.value || failed) {
        m_count->setText(failed ? kReportHubNoFigure : kReportHubFigureComing);
        m_entryState->setCurrentIndex(failed ? hubEntriesFailed : hubEntriesLoading);
        // Also run while loading, where there is no error and the old text is emptied.
        m_entryError->setText(figures.error.value_or(QString()));
        return;
    }
    const qint64 count = figures.value->entryCount;
    m_count->setText(QString::number(count) + u' ' + translate(kHubEntries));
    // Zero entries are settled before the read error is looked at, so an empty period shows as
    // empty whatever the list last reported.
    if (count == 0) {
        m_entryState->setCurrentIndex(hubEntriesEmpty);
    } else if (!m_list->readError().isEmpty()) {
        m_entryError->setText(translate(QStringLiteral("The period's entries could not be read.")));
        m_entryState->setCurrentIndex(hubEntriesFailed);
    } else {
        m_entryState->setCurrentIndex(hubEntriesListed);
    }
}

void ReportsScreen::retranslate()
{
    for (const auto& [label, english] : m_texts)
        label->setText(translate(english));
    // The count is not among m_texts, as it joins a number to a translated word: in "12 entries"
    // only the second part changes with the language.
    refreshFigures();
}

void ReportsScreen::shareCsv()
{
    // One share at a time: the flag stays up until the running one has ended, and further calls
    // are dropped.
    if (m_sharing)
        return;
    m_sharing = true;
    m_share->setEnabled(false);
    // Everything the coroutine needs comes in as parameters, which are copied into its frame.
    // Captures would live in the lambda object, and that is gone once this statement ends, while
    // the share may still be waiting.
    startDetached([](QPointer<ReportsScreen> self, ReportPeriod period, QString name) -> QCoro::Task<> {
        QCoro::Task<> sharing = shareReportHubCsv(self, period, std::move(name));
        co_await std::move(sharing);
        // The screen may have been closed during the wait; the QPointer is then null and there is
        // no button left to enable.
        if (!self)
            co_return;
        self->m_sharing = false;
        self->m_share->setEnabled(true);
    }(this, m_inputs.period, m_inputs.businessName));
}

} // namespace tv

#include "moc_reports_screen.cpp"
