#include "dashboard_figures_notifier.h"

#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/dashboard/data/home_sales_rows.h"
#include "features/dashboard/services/dashboard_chart_helper.h"
#include "features/dashboard/services/dashboard_figures_calculator.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/ledger/state/combined_transactions_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "l10n/locale_notifier.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/providers/provider_scope.h"
#include "core/providers/record_store_steps.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/lasting_thread_pool.h"
#include "core/utils/notice_log.h"

#include <QtCore/QPointer>

namespace tv {

namespace {

// The figures are worked out beside the report thread, never queued behind a long report; the
// chart, the month's chart when another period is shown, and the other figures side by side.
QThreadPool* figuresPool()
{
    static QThreadPool* pool = newLastingThreadPool(QStringLiteral("dashboard figures"), 3);
    return pool;
}

struct MonthFigures {
    Money purchases;
    Money expenses;
};

struct DaySales {
    Money today;
    Money yesterday;
};

// The sales of today and yesterday, read from the books on the database worker.
QCoro::Task<DaySales> readDaySales(AppContext& context, QDate today)
{
    const ContextAlive alive = ContextAlive::of(context);
    QCoro::Task<QString> asking = record_store_steps::business(context);
    const QString business = co_await asking;
    alive.check();
    // Signed out or no business chosen yet: nothing was sold.
    if (business.isEmpty())
        co_return DaySales{};
    OfflineDatabase& database = context.service<OfflineDatabase>();
    QCoro::Task<SqliteConnection*> opening = database.database();
    co_await opening;
    alive.check();
    auto out = std::make_shared<DaySales>();
    // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
    std::function<int(SqliteConnection&)> job = [out, business, today](SqliteConnection& c) {
        out->today = home_sales_rows::daySales(c, business, today);
        out->yesterday = home_sales_rows::daySales(c, business, today.addDays(-1));
        return 0;
    };
    QCoro::Task<int> reading = DatabaseWorker::run(database, std::move(job));
    co_await reading;
    alive.check();
    co_return *out;
}

QCoro::Task<> computeInBackground(QPointer<DashboardFiguresNotifier> owner, AppContext& context, quint64 generation, DashboardFiguresInput input,
                                  QString period, QDateTime now, std::function<void()> before,
                                  std::function<void(DashboardFiguresNotifier&, quint64, std::optional<DashboardFigures>)> land)
{
    std::optional<DashboardFigures> figures;
    try {
        // The lists are shared, never copied: each job only reads them.
        auto chartWork = [input, period, now, before = std::move(before)] {
            if (before)
                before();
            return DashboardChartHelper::computeSalesOverviewSeries(input.invoices, input.ledger, input.cash, period, now, input.locale);
        };
        auto monthWork = [input, now] {
            return DashboardChartHelper::computeSalesOverviewSeries(input.invoices, input.ledger, input.cash, DashboardChartHelper::kThisMonth, now);
        };
        auto otherWork = [input, now] {
            return MonthFigures{dashboard_figures::monthPurchases(input.ledger, input.cash, now), dashboard_figures::monthExpenses(input.expenses, now)};
        };
        const bool monthly = period != DashboardChartHelper::kLast7Days && period != DashboardChartHelper::kThisYear;
        // Each job starts as its task is made; the awaits below only collect them.
        QCoro::Task<DashboardChartSeries> chart = runInBackground(figuresPool(), std::move(chartWork));
        std::optional<QCoro::Task<DashboardChartSeries>> month;
        if (!monthly)
            month.emplace(runInBackground(figuresPool(), std::move(monthWork)));
        QCoro::Task<MonthFigures> others = runInBackground(figuresPool(), std::move(otherWork));
        QCoro::Task<DaySales> sales = readDaySales(context, now.toLocalTime().date());
        DashboardFigures f;
        f.ready = true;
        f.storesLoaded = input.storesLoaded;
        // Only the jobs keep the lists now: a list its store has replaced meanwhile is freed on
        // the worker, never here on the window's thread.
        input = DashboardFiguresInput();
        f.period = period;
        f.series = co_await chart;
        if (month)
            f.monthSales = (co_await *month).total;
        else
            f.monthSales = f.series.total;
        const MonthFigures rest = co_await others;
        f.monthPurchases = rest.purchases;
        f.monthExpenses = rest.expenses;
        const DaySales days = co_await sales;
        f.todaySales = days.today;
        f.yesterdaySales = days.yesterday;
        figures = std::move(f);
    } catch (...) {
        notice(QStringLiteral("Dashboard figures error: "), error_hooks::currentExceptionText());
    }
    // The home may have been closed, or the business switched, while the worker counted.
    if (owner)
        land(*owner, generation, std::move(figures));
}

AppContext& contextOf(ProviderScope& scope)
{
    auto* owner = qobject_cast<AppContext*>(scope.parent());
    return owner ? *owner : AppContext::current();
}

} // namespace

DashboardFiguresNotifier::DashboardFiguresNotifier(ProviderScope& scope) : m_scope(scope), m_context(contextOf(scope))
{
    m_coalesce.setSingleShot(true);
    m_coalesce.setInterval(0);
    connect(&m_coalesce, &QTimer::timeout, this, &DashboardFiguresNotifier::start);
    const QList<Notifier*> sources{&invoicesProvider(scope), &transactionsProvider(scope), &cashEntryProvider(scope),
                                   &expenseEntriesProvider(scope), &combinedTransactionsProvider(scope), &localeProvider(scope)};
    for (Notifier* source : sources)
        connect(source, &Notifier::changed, this, &DashboardFiguresNotifier::recomputeSoon);
    recomputeSoon();
}

DashboardFiguresNotifier::~DashboardFiguresNotifier() = default;

void DashboardFiguresNotifier::setPeriod(const QString& period)
{
    m_period = period;
    recomputeSoon();
}

void DashboardFiguresNotifier::recomputeSoon()
{
    ++m_requested;
    // Everything announced before the event loop turns again is worked out once.
    if (!m_coalesce.isActive())
        m_coalesce.start();
}

DashboardFiguresInput DashboardFiguresNotifier::input() const
{
    // Copies that share the stores' lists, read by the worker only; a store that changes its list
    // while the worker reads makes its own copy, and the worker's goes when it is done.
    DashboardFiguresInput in;
    const InvoiceNotifier& bills = invoicesProvider(m_scope);
    const TransactionNotifier& ledger = transactionsProvider(m_scope);
    const CashEntryNotifier& cash = cashEntryProvider(m_scope);
    const ExpenseEntryNotifier& expenses = expenseEntriesProvider(m_scope);
    in.invoices = bills.allInvoices();
    in.ledger = ledger.state().entries;
    in.cash = cash.state().entries;
    in.expenses = expensesProvider(m_scope);
    in.locale = localeProvider(m_scope).state();
    in.storesLoaded = bills.state().loaded() && ledger.state().loaded() && cash.state().loaded() && expenses.state().loaded();
    return in;
}

void DashboardFiguresNotifier::start()
{
    // One computation at a time: a request made meanwhile starts the next when this one lands.
    if (m_running)
        return;
    m_running = true;
    ++m_started;
    startDetached(computeInBackground(QPointer<DashboardFiguresNotifier>(this), m_context, m_requested, input(), m_period, Clock::instance().now(),
                                      m_beforeCompute, [](DashboardFiguresNotifier& self, quint64 generation, std::optional<DashboardFigures> f) {
                                          self.landed(generation, std::move(f));
                                      }));
}

void DashboardFiguresNotifier::landed(quint64 generation, std::optional<DashboardFigures> figures)
{
    m_running = false;
    if (generation != m_requested) {
        start();
        return;
    }
    if (figures)
        setState(std::move(*figures));
}

DashboardFiguresNotifier& dashboardFiguresProvider(ProviderScope& scope)
{
    return scope.get<DashboardFiguresNotifier>([&scope] { return new DashboardFiguresNotifier(scope); });
}

} // namespace tv

#include "moc_dashboard_figures_notifier.cpp"
