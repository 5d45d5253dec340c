#include "cashier_sales_figures.h"

#include "features/cashiers/services/cashier_sales_book.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/providers/provider_scope.h"
#include "core/providers/scope_write_watch.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/lasting_thread_pool.h"
#include "core/utils/notice_log.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <algorithm>

namespace tv {

namespace {

// The figures' own thread: a long PDF export on the reports' thread never holds them up.
QThreadPool* figuresPool()
{
    static QThreadPool* pool = newLastingThreadPool(QStringLiteral("cashier figures"), 1, -1);
    return pool;
}

// Figures of a big book hold hundreds of thousands of shared bills: they are let go on the
// figures' thread, so replacing or closing them never holds up the screen.
void discard(CashierFiguresState old, std::shared_ptr<const CashierBills> bills = {})
{
    auto garbage = std::make_shared<std::pair<CashierFiguresState, std::shared_ptr<const CashierBills>>>(std::move(old), std::move(bills));
    QThreadPool* pool = figuresPool();
    pool->start([garbage]() mutable { garbage.reset(); });
}

bool isCustom(const CashierPeriod& p) { return p.rangeKey == QLatin1String("custom") && p.customRange; }

// The key and range the summaries and the comparison take: a picked range counts from its days alone.
QString keyOf(const CashierPeriod& p) { return isCustom(p) ? QStringLiteral("all") : p.rangeKey; }
std::optional<CashierDateRange> rangeOf(const CashierPeriod& p) { return isCustom(p) ? p.customRange : std::nullopt; }

// The day-by-day audit runs from the period's first day up to the end of today.
std::optional<CashierDateRange> trackingRange(const CashierPeriod& p, const QDateTime& now)
{
    if (isCustom(p))
        return p.customRange;
    const QDate today = now.toLocalTime().date();
    if (p.rangeKey == QLatin1String("today"))
        return CashierDateRange{today, today};
    if (p.rangeKey == QLatin1String("7d"))
        return CashierDateRange{now.toLocalTime().addSecs(-518'400).date(), today};
    return std::nullopt;
}

} // namespace

struct CashierSalesFigures::Inputs {
    std::shared_ptr<const CashierBills> bills;
    QList<CashierAllocationModel> allocations;
    CashierPeriod period;
    std::optional<QString> slotFilter;
    bool tracking = false;
    std::optional<QString> trackingCashier;
    QString trackingSearch;
    std::optional<QString> compareCashier;
    bool slotOptions = false;
    QDateTime now;
};

struct CashierSalesFigures::Figures {
    QList<CashierSalesSummary> summaries;
    QList<WholeTrackingDateGroup> tracking;
    std::optional<CashierBeforeAfterComparison> comparison;
    QStringList slotOptions;
};

namespace {

QStringList slotOptionsOf(const CashierBills& bills, const QList<CashierAllocationModel>& roster)
{
    QSet<QString> seen;
    QStringList out;
    const auto add = [&](const QString& label) {
        if (!seen.contains(label)) {
            seen.insert(label);
            out.append(label);
        }
    };
    for (const CashierAllocationModel& entry : roster)
        add(entry.slotDisplay());
    CashierSlotResolver resolver(roster);
    for (const CashierBillRef& bill : bills)
        add(resolver.labelOf(*bill));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

CashierSalesFigures::CashierSalesFigures(AppContext& context, QObject* parent) : QObject(parent), m_context(context)
{
    ProviderScope& scope = context.scope();
    // A bill saved, edited, deleted or pulled is written to the file before its store publishes:
    // the watch follows the invoice store (and every other) without naming it.
    m_writes = new ScopeWriteWatch(scope, this, [this] { queueRead(); });
    connect(&cashierAllocationProvider(scope), &Notifier::changed, this, [this] { recompute(); });
    queueRead();
}

CashierSalesFigures::~CashierSalesFigures()
{
    discard(std::move(m_state), std::move(m_bills));
}

void CashierSalesFigures::dropFigures()
{
    CashierFiguresState old;
    old.summaries = std::exchange(m_state.summaries, {});
    old.tracking = std::exchange(m_state.tracking, {});
    old.comparison = std::exchange(m_state.comparison, std::nullopt);
    old.bills = std::exchange(m_state.bills, nullptr);
    discard(std::move(old));
}

void CashierSalesFigures::setPeriod(CashierPeriod period)
{
    if (period == m_state.period)
        return;
    m_state.period = std::move(period);
    if (m_wantSlotOptions) {
        // Every bill is held: the new period is only worked out.
        emit changed();
        recompute();
        return;
    }
    // The figures shown belong to the old period: none until the new one is read.
    m_billsCurrent = false;
    ++m_readRound;
    ++m_computeRound;
    m_state.loading = true;
    m_state.failed = false;
    dropFigures();
    queueRead();
    emit changed();
}

void CashierSalesFigures::setSlotFilter(std::optional<QString> slot)
{
    if (slot == m_state.slotFilter)
        return;
    m_state.slotFilter = std::move(slot);
    emit changed();
    recompute();
}

void CashierSalesFigures::setTracking(std::optional<QString> cashier, QString search)
{
    if (m_wantTracking && cashier == m_trackingCashier && search == m_trackingSearch)
        return;
    m_wantTracking = true;
    m_trackingCashier = std::move(cashier);
    m_trackingSearch = std::move(search);
    recompute();
}

void CashierSalesFigures::setCompareCashier(QString cashierName)
{
    if (m_compareCashier == cashierName)
        return;
    m_compareCashier = std::move(cashierName);
    recompute();
}

void CashierSalesFigures::wantSlotOptions()
{
    if (m_wantSlotOptions)
        return;
    m_wantSlotOptions = true;
    // The bills held may be the period's alone: every bill is read now.
    m_billsCurrent = false;
    ++m_readRound;
    ++m_computeRound;
    queueRead();
}

void CashierSalesFigures::queueRead()
{
    // One read at a time: a read of years of bills takes the worker a while, and changes that
    // come meanwhile are all taken in by one read after it.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    if (m_readQueued)
        return;
    m_readQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_readQueued = false;
            startDetached(readBills());
        },
        Qt::QueuedConnection);
}

QCoro::Task<> CashierSalesFigures::readBills()
{
    const quint64 round = ++m_readRound;
    m_reading = true;
    m_writes->mark();
    const CashierPeriod period = m_state.period;
    const CashierPeriodBounds span =
        m_wantSlotOptions ? CashierPeriodBounds{} : cashierPeriodBounds(keyOf(period), rangeOf(period), Clock::instance().now());
    QPointer<CashierSalesFigures> self(this);
    QueryOutcome<cashier_sales_book::BookRead> answer;
    try {
        QCoro::Task<QueryOutcome<cashier_sales_book::BookRead>> reading = cashier_sales_book::read(m_context, span);
        answer = co_await reading;
    } catch (const std::exception&) {
        // The context closed while the bills were read: nothing is left to show them.
        if (self)
            m_reading = false;
        co_return;
    }
    if (!self)
        co_return;
    m_reading = false;
    if (std::exchange(m_readAgain, false))
        queueRead();
    // Read for a period (or a span) no longer asked for: the read that follows answers instead.
    // Bills changed meanwhile still leave this read whole; the one that follows takes them in.
    if (round != m_readRound)
        co_return;
    if (!answer.ok()) {
        ++m_computeRound;
        discard({}, std::exchange(m_bills, nullptr));
        m_billsCurrent = false;
        m_state.loading = false;
        m_state.failed = true;
        dropFigures();
        emit changed();
        co_return;
    }
    discard({}, std::exchange(m_bills, std::make_shared<const CashierBills>(std::move(answer.value->bills))));
    m_billsCurrent = true;
    recompute();
}

void CashierSalesFigures::recompute()
{
    // A read under way brings its own computation.
    if (!m_billsCurrent)
        return;
    startDetached(computeFigures());
}

QCoro::Task<> CashierSalesFigures::computeFigures()
{
    const quint64 round = ++m_computeRound;
    Inputs in{m_bills,
              cashierAllocationProvider(m_context.scope()).state().allocations,
              m_state.period,
              m_state.slotFilter,
              m_wantTracking,
              m_trackingCashier,
              m_trackingSearch,
              m_compareCashier,
              m_wantSlotOptions,
              Clock::instance().now()};
    QPointer<CashierSalesFigures> self(this);
    std::shared_ptr<Inputs> shared = std::make_shared<Inputs>(std::move(in));
    std::optional<Figures> figures;
    try {
        auto work = [shared] {
            const Inputs& i = *shared;
            const CashierBills none;
            const CashierBills& bills = i.bills ? *i.bills : none;
            Figures f;
            f.summaries = computeCashierSalesSummaries(bills, i.allocations, keyOf(i.period), rangeOf(i.period), i.slotFilter, i.now);
            if (i.tracking)
                f.tracking = buildWholeTrackingDateGroups(bills, trackingRange(i.period, i.now), i.trackingCashier, i.trackingSearch);
            if (i.compareCashier)
                f.comparison = computeCashierBeforeAfterComparison(bills, *i.compareCashier, rangeOf(i.period), keyOf(i.period), i.now);
            if (i.slotOptions)
                f.slotOptions = slotOptionsOf(bills, i.allocations);
            return f;
        };
        QCoro::Task<Figures> computing = runInBackground(figuresPool(), std::move(work));
        figures = co_await computing;
    } catch (const std::exception& e) {
        notice(QStringLiteral("Cashier figures error: "), QString::fromUtf8(e.what()));
    }
    // A later change (bills, roster, period or a filter) publishes its own figures instead.
    if (!self || round != m_computeRound) {
        CashierFiguresState unused;
        if (figures) {
            unused.summaries = std::move(figures->summaries);
            unused.tracking = std::move(figures->tracking);
            unused.comparison = std::move(figures->comparison);
        }
        discard(std::move(unused), std::move(shared->bills));
        co_return;
    }
    dropFigures();
    m_state.loading = false;
    m_state.failed = !figures;
    m_state.summaries = figures ? std::move(figures->summaries) : QList<CashierSalesSummary>{};
    m_state.tracking = figures ? std::move(figures->tracking) : QList<WholeTrackingDateGroup>{};
    m_state.comparison = figures ? std::move(figures->comparison) : std::nullopt;
    m_state.slotOptions = figures ? std::move(figures->slotOptions) : QStringList{};
    m_state.allocations = shared->allocations;
    m_state.bills = shared->bills;
    discard({}, std::move(shared->bills));
    emit changed();
}

} // namespace tv

#include "moc_cashier_sales_figures.cpp"
