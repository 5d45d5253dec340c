#include "voucher_reports_screen.h"

#include "voucher_reports_list.h"
#include "voucher_reports_statements.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/utils/async.h"
#include "core/utils/bidi_text.h"
#include "core/utils/clock.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scaled_font.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "core/widgets/stacking_row.h"
#include "features/business/state/business_notifier.h"
#include "features/vouchers/models/voucher_date_limits.h"
#include "features/vouchers/models/voucher_amount_text.h"
#include "features/vouchers/reports/widgets/accounting_report_print.h"
#include "features/vouchers/services/financial_statements.h"
#include "features/vouchers/state/voucher_report_providers.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {


const QString kStillLoading = QStringLiteral("The report is still loading. Print it once it shows.");
const QString kNotRead = QStringLiteral("The report could not be read, so nothing was printed: ");

enum State { loadingState, errorState, emptyState, rowsState };

QDateTime now()
{
    return Clock::instance().now().toLocalTime();
}

// The books are kept by day: a screen opened again today asks for the books it asked for before.
QDateTime today()
{
    return QDateTime(now().date(), QTime(0, 0));
}

QString words(const QString& english)
{
    return translate(english);
}


QWidget* centred(QWidget* inner, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(0);
    inner->setMaximumWidth(960);
    row->addWidget(inner, 1);
    row->addStretch(0);
    return holder;
}

QWidget* messageState(QLabel* label, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    label->setAlignment(Qt::AlignCenter);
    column->addStretch(1);
    column->addWidget(label);
    column->addStretch(1);
    return page;
}

QWidget* spinnerState(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(new Spinner(32, page), 0, Qt::AlignCenter);
    column->addStretch(1);
    return page;
}

template <typename Row>
int stateOf(const ListState<Row>& state)
{
    if (state.status == ListState<Row>::Status::error)
        return errorState;
    if (state.status == ListState<Row>::Status::loading)
        return loadingState;
    return state.listOrEmpty().isEmpty() ? emptyState : rowsState;
}

// Stops watching a book and lets it go: it drops its rows unless another screen shows it.
template <typename N>
void letGo(QPointer<N>& held, QObject* watcher)
{
    if (held) {
        QObject::disconnect(held, nullptr, watcher, nullptr);
        held->released();
    }
    held = nullptr;
}

// Watches `next` in place of the book held; the same book picked again keeps its rows.
template <typename N, typename Slot>
void follow(QPointer<N>& held, N& next, QObject* watcher, Slot slot)
{
    if (held == &next)
        return;
    letGo(held, watcher);
    QObject::connect(&next, &Notifier::changed, watcher, std::move(slot));
    held = &next;
}

void clearLayout(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        // At once: the lines are plain labels, never the sender of what rebuilds them.
        delete item->widget();
        delete item;
    }
}

} // namespace

VoucherReportsScreen::VoucherReportsScreen(QWidget* parent)
    : QWidget(parent), m_scope(AppContext::current().scope()), m_selectedDate(today()), m_selectedRange(initialBookPeriod(now()))
{
    setObjectName("voucherReportsScreen");
    m_business.name = QStringLiteral("Talvoro");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new AppBar(words(QStringLiteral("Accounting Reports")), this);
    m_bar->setObjectName("voucherReportsAppBar");
    connect(m_bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    QToolButton* pdf = appBarTool(IconKind::pdf, words(QStringLiteral("Print / Download Report PDF")), "voucherReportsPdf", m_bar);
    connect(pdf, &QToolButton::clicked, this, [this] { startDetached(exportCurrentTabPdf()); });
    if (auto* row = qobject_cast<QHBoxLayout*>(m_bar->layout()))
        row->addWidget(pdf);
    column->addWidget(m_bar);

    // The business under the bar's title, in small type on the bar's colour.
    m_businessLabel = new QLabel(m_business.name, this);
    m_businessLabel->setObjectName("voucherReportsBusiness");
    m_businessLabel->setAlignment(Qt::AlignCenter);
    m_businessLabel->setAttribute(Qt::WA_StyledBackground);
    column->addWidget(m_businessLabel);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName("voucherReportsTabs");
    for (const char* title : {"Day Book", "Cash Book", "Bank Book", "Trial Balance", "Profit & Loss", "Balance Sheet"})
        m_tabs->addTab(translateLabel(QString::fromLatin1(title)));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    column->addWidget(m_tabs);
    auto restyle = [this] {
        const ThemeColors& c = KitTheme::colors();
        m_tabs->setStyleSheet(QStringLiteral("QTabBar { background: %1; } QTabBar::tab { color: %2; padding: 10px 16px; background: transparent; }"
                                             "QTabBar::tab:selected { color: %3; border-bottom: 3px solid %3; font-weight: 600; }")
                                  .arg(c.card.name(), c.bodyMedium.name(), kReportAccent.name()));
        m_businessLabel->setStyleSheet(QStringLiteral("background: %1; color: %2; font-size: 11px; padding: 0 0 6px 0;")
                                           .arg(c.appBar.name(), c.appBarForeground.name()));
    };
    restyle();
    KitTheme::follow(this, restyle);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName("voucherReportsPages");
    m_pages->addWidget(buildBookPage(dayBookTab, m_day, words(QStringLiteral("No transactions on this date.")), words(QStringLiteral("Day Book Total")), false));
    m_pages->addWidget(buildBookPage(cashBookTab, m_cash, words(QStringLiteral("No cash transactions in this date range.")),
                                     words(QStringLiteral("Cash In / Cash Out")), true));
    m_pages->addWidget(buildBookPage(bankBookTab, m_bank, words(QStringLiteral("No bank transactions in this date range.")),
                                     words(QStringLiteral("Deposits / Withdrawals")), true));
    m_pages->addWidget(buildBookPage(trialBalanceTab, m_trial, words(QStringLiteral("No general ledger entries available.")),
                                     words(QStringLiteral("Trial Balance Totals")), false));
    m_pages->addWidget(buildStatementPage(profitLossTab, m_profit, words(QStringLiteral("Income Statement"))));
    m_pages->addWidget(buildStatementPage(balanceSheetTab, m_sheet, words(QStringLiteral("Financial Position"))));
    column->addWidget(centred(m_pages, this), 1);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        if (m_statementsStale)
            refreshStatements();
    });

    // All four books start reading now, whichever tab shows first.
    TrialBalanceReportNotifier& trial = trialBalanceReportProvider(m_scope);
    connect(&trial, &Notifier::changed, this, [this] {
        refreshTrialBalance();
        refreshStatements();
    });
    watchBooks();
    connect(&businessProvider(), &Notifier::changed, this, &VoucherReportsScreen::loadBusinessInfo);
    loadBusinessInfo();
    refreshTrialBalance();
    refreshStatements();
}

VoucherReportsScreen::~VoucherReportsScreen()
{
    releaseBooks();
}

void VoucherReportsScreen::showTab(Tab tab)
{
    m_tabs->setCurrentIndex(int(tab));
}

VoucherReportsScreen::Tab VoucherReportsScreen::currentTab() const
{
    return Tab(m_tabs->currentIndex());
}

ReportListModel* VoucherReportsScreen::listModel(Tab tab) const
{
    switch (tab) {
    case dayBookTab:
        return m_day.model;
    case cashBookTab:
        return m_cash.model;
    case bankBookTab:
        return m_bank.model;
    case trialBalanceTab:
        return m_trial.model;
    default:
        return nullptr;
    }
}

void VoucherReportsScreen::setSelectedDate(const QDateTime& day)
{
    m_selectedDate = day;
    watchBooks();
}

void VoucherReportsScreen::setSelectedRange(const BookPeriod& range)
{
    m_selectedRange = range;
    watchBooks();
}

void VoucherReportsScreen::releaseBooks()
{
    letGo(m_dayBook, this);
    letGo(m_cashBook, this);
    letGo(m_bankBook, this);
}

void VoucherReportsScreen::watchBooks()
{
    const VoucherDateRange range{m_selectedRange.start, m_selectedRange.end};
    DayBookReportNotifier& day = dayBookReportProvider(m_scope, m_selectedDate);
    CashBookReportNotifier& cash = cashBookReportProvider(m_scope, range);
    BankBookReportNotifier& bank = bankBookReportProvider(m_scope, range);
    follow(m_dayBook, day, this, [this] { refreshDayBook(); });
    follow(m_cashBook, cash, this, [this] { refreshBook(cashBookTab); });
    follow(m_bankBook, bank, this, [this] { refreshBook(bankBookTab); });
    // A book read before and changed since (or passed over by a pull) reads again now.
    day.showing();
    cash.showing();
    bank.showing();
    m_dayLabel->setText(words(QStringLiteral("Date: ")) + reportDayText(m_selectedDate.date()));
    for (QLabel* label : m_rangeLabels)
        label->setText(reportRangeLabel(m_selectedRange.start.date(), m_selectedRange.end.date()));
    refreshDayBook();
    refreshBook(cashBookTab);
    refreshBook(bankBookTab);
}

void VoucherReportsScreen::loadBusinessInfo()
{
    const std::optional<Business> business = businessProvider().state().activeBusiness();
    if (!business)
        return;
    m_business.name = business->name.trimmed().isEmpty() ? QStringLiteral("Talvoro") : business->name;
    m_business.phone = business->phone.value_or(QString());
    m_business.address = business->address;
    m_businessLabel->setText(m_business.name);
}

QWidget* VoucherReportsScreen::printButton(const QString& text, const char* objectName, QWidget* parent)
{
    auto* button = new KitButton(text, ButtonKind::outlined, IconKind::pdf, parent);
    button->setObjectName(QLatin1String(objectName));
    connect(button, &QPushButton::clicked, this, [this] { startDetached(exportCurrentTabPdf()); });
    return button;
}

QWidget* VoucherReportsScreen::dateBar(Tab tab)
{
    auto* bar = new QWidget;
    bar->setObjectName(tab == dayBookTab ? "dayBookDateBar" : "bookRangeBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 12, 6);
    QLabel* label = reportText({}, bar, QFont::Bold);
    label->setObjectName(tab == dayBookTab ? "dayBookDate" : "bookRangeLabel");
    // Digits alone take no side: the label keeps to the page's reading edge.
    label->setAlignment((bar->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    row->addWidget(label, 1);
    if (tab == dayBookTab)
        m_dayLabel = label;
    else
        m_rangeLabels << label;
    // The two buttons stand one under the other where a phone has no room for both beside the label.
    auto* buttons = new StackingRow(bar);
    buttons->row()->addWidget(printButton(words(QStringLiteral("Print PDF")), "reportPrintPdf", buttons));
    auto* change = new KitButton(tab == dayBookTab ? words(QStringLiteral("Change Date")) : words(QStringLiteral("Change Range")), ButtonKind::filled,
                                 IconKind::calendar, buttons);
    change->setObjectName(tab == dayBookTab ? "dayBookChangeDate" : "bookChangeRange");
    connect(change, &QPushButton::clicked, this, tab == dayBookTab ? &VoucherReportsScreen::pickDate : &VoucherReportsScreen::pickRange);
    buttons->row()->addWidget(change);
    row->addWidget(buttons);
    return bar;
}

QWidget* VoucherReportsScreen::buildBookPage(Tab tab, BookPage& page, const QString& empty, const QString& footerLabel, bool net)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("reportsPage%1").arg(int(tab)));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (tab != trialBalanceTab)
        column->addWidget(dateBar(tab));

    page.states = new QStackedWidget(holder);
    page.states->setObjectName("reportStates");
    page.states->addWidget(spinnerState(page.states));
    page.error = reportText({}, page.states);
    page.error->setObjectName("reportError");
    page.states->addWidget(messageState(page.error, page.states));
    QLabel* emptyLabel = reportText(empty, page.states);
    emptyLabel->setObjectName("reportEmpty");
    page.states->addWidget(messageState(emptyLabel, page.states));

    auto* rows = new QWidget(page.states);
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(0);
    if (tab == trialBalanceTab) {
        page.banner = new QFrame(rows);
        page.banner->setObjectName("trialBalanceBanner");
        page.banner->setAttribute(Qt::WA_StyledBackground);
        auto* band = new QHBoxLayout(page.banner);
        band->setContentsMargins(12, 8, 12, 8);
        page.bannerIcon = new QLabel(page.banner);
        page.bannerIcon->setFixedSize(22, 22);
        band->addWidget(page.bannerIcon);
        page.bannerText = reportText({}, page.banner, QFont::DemiBold);
        page.bannerText->setObjectName("trialBalanceBannerText");
        band->addWidget(page.bannerText, 1);
        band->addWidget(printButton(words(QStringLiteral("Export PDF")), "reportExportPdf", page.banner));
        auto* bannerMargin = new QWidget(rows);
        auto* bm = new QVBoxLayout(bannerMargin);
        bm->setContentsMargins(12, 10, 12, 6);
        bm->addWidget(page.banner);
        rowsColumn->addWidget(bannerMargin);
    }
    page.model = new ReportListModel(this);
    page.list = new QListView(rows);
    page.list->setObjectName("reportList");
    page.list->setModel(page.model);
    page.list->setItemDelegate(new ReportListDelegate(tab == trialBalanceTab, page.list));
    // One height for every row: the view then never measures thousands of rows to lay them out.
    page.list->setUniformItemSizes(true);
    page.list->setFrameShape(QFrame::NoFrame);
    page.list->setSelectionMode(QAbstractItemView::NoSelection);
    page.list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    page.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowsColumn->addWidget(page.list, 1);

    auto* footer = new QFrame(rows);
    footer->setObjectName("reportFooter");
    footer->setAttribute(Qt::WA_StyledBackground);
    footer->setStyleSheet(QStringLiteral("#reportFooter { background: %1; }").arg(KitTheme::rgba(kReportAccent, 0.10)));
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(14, 10, 14, 10);
    auto* footerRow = new QHBoxLayout;
    QLabel* label = reportText(footerLabel, footer, QFont::Bold);
    label->setObjectName("reportFooterLabel");
    footerRow->addWidget(label, 1);
    auto* sums = new QVBoxLayout;
    sums->setSpacing(2);
    page.footerDebit = reportAmount("reportFooterDebit", kReportGreen, footer);
    page.footerCredit = reportAmount("reportFooterCredit", kReportBlue, footer);
    sums->addWidget(page.footerDebit, 0, Qt::AlignRight);
    sums->addWidget(page.footerCredit, 0, Qt::AlignRight);
    footerRow->addLayout(sums);
    footerColumn->addLayout(footerRow);
    if (net) {
        page.footerNet = reportText({}, footer, QFont::DemiBold, 0.9);
        page.footerNet->setObjectName("reportFooterNet");
        footerColumn->addWidget(page.footerNet);
    }
    rowsColumn->addWidget(footer);
    page.states->addWidget(rows);
    column->addWidget(page.states, 1);
    return holder;
}

QWidget* VoucherReportsScreen::buildStatementPage(Tab tab, StatementPage& page, const QString& heading)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("reportsPage%1").arg(int(tab)));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(12, 10, 12, 6);
    QLabel* title = reportText(heading, holder, QFont::Bold, 1.2);
    title->setObjectName("statementHeading");
    head->addWidget(title, 1);
    head->addWidget(printButton(words(QStringLiteral("Export PDF")), "reportExportPdf", holder));
    column->addLayout(head);

    page.states = new QStackedWidget(holder);
    page.states->addWidget(spinnerState(page.states));
    page.error = reportText({}, page.states);
    page.error->setObjectName("reportError");
    page.states->addWidget(messageState(page.error, page.states));
    auto* scroll = new QScrollArea(page.states);
    scroll->setObjectName("statementScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setObjectName("statementBody");
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(12, 4, 12, 12);
    page.lines = new QVBoxLayout;
    page.lines->setSpacing(0);
    bodyColumn->addLayout(page.lines);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    page.states->addWidget(scroll);
    column->addWidget(page.states, 1);
    return holder;
}

void VoucherReportsScreen::refreshDayBook()
{
    const ListState<DayBookRow> state = dayBookReportProvider(m_scope, m_selectedDate).state();
    m_day.states->setCurrentIndex(stateOf(state));
    m_day.error->setText(words(QStringLiteral("Error: ")) + state.error.value_or(QString()));
    const QList<DayBookRow> rows = state.listOrEmpty();
    QList<ReportListRow> shown;
    shown.reserve(rows.size());
    const AppLocale locale = shownLocale();
    for (const DayBookRow& r : rows) {
        ReportListRow row;
        row.title = r.entryAccount && !r.entryAccount->isEmpty() ? *r.entryAccount : r.voucher.voucherNumber;
        row.subtitle = words(QStringLiteral("Voucher: ")) + r.voucher.voucherNumber + QStringLiteral(" \u2022 ") + r.voucher.partyName.value_or(QString());
        row.mark = dayBookMark(r, locale);
        const Money debit = r.debit.value_or(Money()), credit = r.credit.value_or(Money());
        if (debit.paisas() > 0)
            row.amounts.append({words(QStringLiteral("Dr ")) + reportAmountText(debit), kReportGreen});
        if (credit.paisas() > 0)
            row.amounts.append({words(QStringLiteral("Cr ")) + reportAmountText(credit), kReportBlue});
        shown.append(std::move(row));
    }
    m_day.model->setRows(std::move(shown));
    const BookTotals totals = dayBookTotals(rows);
    m_day.footerDebit->setText(words(QStringLiteral("Dr: ")) + reportAmountText(totals.debit));
    m_day.footerCredit->setText(words(QStringLiteral("Cr: ")) + reportAmountText(totals.credit));
}

void VoucherReportsScreen::refreshBook(Tab tab)
{
    const bool cash = tab == cashBookTab;
    const VoucherDateRange range{m_selectedRange.start, m_selectedRange.end};
    const ListState<VoucherBookLine> state = cash ? cashBookReportProvider(m_scope, range).state() : bankBookReportProvider(m_scope, range).state();
    BookPage& page = cash ? m_cash : m_bank;
    page.states->setCurrentIndex(stateOf(state));
    page.error->setText(words(QStringLiteral("Error: ")) + state.error.value_or(QString()));
    const QList<VoucherBookLine> lines = state.listOrEmpty();
    QList<ReportListRow> shown;
    shown.reserve(lines.size());
    for (const VoucherBookLine& l : lines) {
        ReportListRow row;
        if (cash) {
            row.title = l.partyName && !l.partyName->isEmpty() ? *l.partyName
                : !l.entry.accountName.isEmpty()              ? l.entry.accountName
                                                               : words(QStringLiteral("Cash Entry"));
            row.subtitle = l.voucherNumber + QStringLiteral(" \u2022 ") + l.entry.entryDate.toString(Qt::ISODate).section(u'T', 0, 0);
        } else {
            row.title = !l.entry.accountName.isEmpty() ? l.entry.accountName : words(QStringLiteral("Bank Account"));
            row.subtitle = words(QStringLiteral("Ref: ")) + l.voucherNumber + QStringLiteral(" \u2022 ") + l.partyName.value_or(QString());
        }
        if (l.entry.debit.paisas() > 0)
            row.amounts.append({QStringLiteral("+ ") + reportAmountText(l.entry.debit), kReportGreen});
        else
            row.amounts.append({QStringLiteral("- ") + reportAmountText(l.entry.credit), kReportRed});
        shown.append(std::move(row));
    }
    page.model->setRows(std::move(shown));
    const BookTotals totals = bookLineTotals(lines);
    page.footerDebit->setText(words(QStringLiteral("Dr: ")) + reportAmountText(totals.debit));
    page.footerCredit->setText(words(QStringLiteral("Cr: ")) + reportAmountText(totals.credit));
    // The amount set apart, so an Urdu line keeps its minus sign beside the digits.
    page.footerNet->setText(words(cash ? QStringLiteral("Net Cash Flow: ") : QStringLiteral("Net Bank Balance: "))
                            + (layoutDirection() == Qt::RightToLeft ? bidi_text::leftToRight(reportAmountText(totals.net())) : reportAmountText(totals.net())));
}

void VoucherReportsScreen::refreshTrialBalance()
{
    const ListState<TrialBalanceRow> state = trialBalanceReportProvider(m_scope).state();
    m_trial.states->setCurrentIndex(stateOf(state));
    m_trial.error->setText(words(QStringLiteral("Error: ")) + state.error.value_or(QString()));
    const QList<TrialBalanceRow> rows = state.listOrEmpty();
    QList<ReportListRow> shown;
    shown.reserve(rows.size());
    const QColor plainColour = KitTheme::colors().bodyLarge;
    for (const TrialBalanceRow& r : rows) {
        ReportListRow row;
        row.title = r.accountName;
        row.subtitle = trialBalanceTypeText(r, shownLocale());
        row.amounts.append({r.totalDebit.paisas() > 0 ? voucherAmountDigits(r.totalDebit) : QStringLiteral("-"), plainColour});
        row.amounts.append({r.totalCredit.paisas() > 0 ? voucherAmountDigits(r.totalCredit) : QStringLiteral("-"), plainColour});
        shown.append(std::move(row));
    }
    m_trial.model->setRows(std::move(shown));
    const TrialBalanceTotals totals = financialStatements(rows).trialBalance;
    m_trial.footerDebit->setText(words(QStringLiteral("Dr: ")) + reportAmountText(totals.debit));
    m_trial.footerCredit->setText(words(QStringLiteral("Cr: ")) + reportAmountText(totals.credit));
    const bool balanced = totals.balanced();
    m_trial.banner->setProperty("balanced", balanced);
    m_trial.bannerText->setText(balanced ? words(QStringLiteral("Trial Balance is Equal & Verified!"))
                                         : words(QStringLiteral("Trial Balance Unbalanced! Diff")) + QStringLiteral(": ") + reportAmountText(totals.difference().abs()));
    const QColor ink = balanced ? QColor(0x1B, 0x5E, 0x20) : QColor(0xB7, 0x1C, 0x1C);
    m_trial.banner->setStyleSheet(QStringLiteral("#trialBalanceBanner { background: %1; border-radius: 8px; } #trialBalanceBannerText { color: %2; }")
                                      .arg(balanced ? QStringLiteral("#E8F5E9") : QStringLiteral("#FFEBEE"), ink.name()));
    m_trial.bannerIcon->setPixmap(makeIcon(balanced ? IconKind::checkCircle : IconKind::warning, ink, 22).pixmap(22, 22));
}

void VoucherReportsScreen::refreshStatements()
{
    // A line is a widget each: a book of hundreds of accounts builds them when a statement is
    // shown, not on every read of the trial balance while another tab is open.
    const bool shown = currentTab() == profitLossTab || currentTab() == balanceSheetTab;
    m_statementsStale = !shown;
    if (!shown)
        return;
    const ListState<TrialBalanceRow> state = trialBalanceReportProvider(m_scope).state();
    const int statePage = stateOf(state) == emptyState ? rowsState : stateOf(state);
    const FinancialStatements s = financialStatements(state.listOrEmpty());
    for (StatementPage* page : {&m_profit, &m_sheet}) {
        page->states->setCurrentIndex(std::min(statePage, 2));
        page->error->setText(words(QStringLiteral("Error: ")) + state.error.value_or(QString()));
        clearLayout(page->lines);
    }
    fillProfitAndLoss(m_profit.lines, s.profitAndLoss);
    fillBalanceSheet(m_sheet.lines, s.balanceSheet);
}

void VoucherReportsScreen::pickDate()
{
    startDetached([](QPointer<VoucherReportsScreen> self) -> QCoro::Task<> {
        QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Select date")), self);
        KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
        KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
        connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
        connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
        const QDate initial = self->m_selectedDate.date();
        QCoro::Task<std::optional<QDate>> picking = pickDayIn(dialog, QStringLiteral("dayBookCalendar"), initial, kFirstVoucherDay, kLastVoucherDay);
        const std::optional<QDate> picked = co_await std::move(picking);
        if (self && picked)
            self->setSelectedDate(QDateTime(*picked, QTime(0, 0)));
    }(QPointer<VoucherReportsScreen>(this)));
}

void VoucherReportsScreen::pickRange()
{
    // The first day, then the last: a range picked backwards is taken the right way round.
    startDetached([](QPointer<VoucherReportsScreen> self) -> QCoro::Task<> {
        std::optional<QDate> days[2];
        const QString titles[2] = {translate(QStringLiteral("Select start date")), translate(QStringLiteral("Select end date"))};
        const QDate initial[2] = {self->m_selectedRange.start.date(), self->m_selectedRange.end.date()};
        for (int i = 0; i < 2; ++i) {
            if (!self)
                co_return;
            QPointer<AppDialog> dialog = new AppDialog(titles[i], self);
            KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
            KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
            connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
            connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
            QCoro::Task<std::optional<QDate>> picking =
                pickDayIn(dialog, QStringLiteral("bookRangeCalendar"), initial[i], kFirstVoucherDay, kLastVoucherDay);
            days[i] = co_await std::move(picking);
            if (!days[i])
                co_return;
        }
        if (!self)
            co_return;
        const QDate first = std::min(*days[0], *days[1]), last = std::max(*days[0], *days[1]);
        self->setSelectedRange({QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(0, 0))});
    }(QPointer<VoucherReportsScreen>(this)));
}

QCoro::Task<bool> VoucherReportsScreen::exportCurrentTabPdf()
{
    QPointer<VoucherReportsScreen> self(this);
    AccountingReportRequest request;
    request.business = m_business;
    request.today = now().date();
    const VoucherDateRange range{m_selectedRange.start, m_selectedRange.end};
    std::optional<QString> error;
    bool loading = false;
    auto take = [&](const auto& state, auto& into) {
        loading = state.isLoading();
        error = state.status == std::decay_t<decltype(state)>::Status::error ? state.error.value_or(QString()) : std::optional<QString>();
        into = state.listOrEmpty();
    };
    switch (currentTab()) {
    case dayBookTab:
        request.kind = AccountingReport::dayBook;
        request.day = m_selectedDate.date();
        take(dayBookReportProvider(m_scope, m_selectedDate).state(), request.dayRows);
        break;
    case cashBookTab:
    case bankBookTab:
        request.kind = currentTab() == cashBookTab ? AccountingReport::cashBook : AccountingReport::bankBook;
        request.start = m_selectedRange.start.date();
        request.end = m_selectedRange.end.date();
        if (request.kind == AccountingReport::cashBook)
            take(cashBookReportProvider(m_scope, range).state(), request.bookLines);
        else
            take(bankBookReportProvider(m_scope, range).state(), request.bookLines);
        break;
    case trialBalanceTab:
    case profitLossTab:
    case balanceSheetTab:
        request.kind = currentTab() == trialBalanceTab ? AccountingReport::trialBalance
            : currentTab() == profitLossTab            ? AccountingReport::profitAndLoss
                                                       : AccountingReport::balanceSheet;
        take(trialBalanceReportProvider(m_scope).state(), request.trialRows);
        break;
    }
    // A report still reading or failed would print as an empty one: a trial balance of nothing
    // marked balanced.
    if (error) {
        SnackBar::show(this, translate(kNotRead) + *error, SnackKind::error);
        co_return false;
    }
    if (loading) {
        SnackBar::show(this, translate(kStillLoading), SnackKind::info);
        co_return false;
    }
    QCoro::Task<bool> printing = printAccountingReport(this, std::move(request));
    const bool printed = co_await std::move(printing);
    co_return printed && self;
}

void registerVoucherReportsPage()
{
    PageRegistry::instance().add(QStringLiteral("VoucherReportsScreen"), [](const QVariantMap&) { return new VoucherReportsScreen; });
}

} // namespace tv

#include "moc_voucher_reports_screen.cpp"
