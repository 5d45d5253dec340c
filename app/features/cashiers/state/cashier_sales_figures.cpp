#include "cashier_sales_figures.h"

#include "features/cashiers/services/cashier_sales_book.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/bill_book_relay.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/lasting_thread_pool.h"
#include "core/utils/notice_log.h"

#include <QtCore/QSet>

#include <algorithm>
#include <bit>
#include <limits>
#include <tuple>

namespace tv {

namespace {

// The tables of the bill book, as the sync engine and a backup restore name them.
const QStringList kBillTables{QStringLiteral("invoices"), QStringLiteral("invoice_items")};

// The figures' own thread: a long PDF export on the reports' thread never holds them up.
QThreadPool* figuresPool()
{
    static QThreadPool* pool = newLastingThreadPool(QStringLiteral("cashier figures"), 1, -1);
    return pool;
}

// Figures of a big book hold hundreds of thousands of shared bills: they are let go on the
// figures' thread, so replacing or closing them never holds up the screen. The task is their
// only owner once handed over.
template <typename... T>
void discard(T... things)
{
    auto garbage = std::make_shared<std::tuple<T...>>(std::move(things)...);
    figuresPool()->start([garbage = std::move(garbage)]() mutable { garbage.reset(); });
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

// The bills of the period among every bill held, in their order.
CashierBills periodBillsOf(const CashierBills& bills, const CashierPeriodBounds& span)
{
    const qint64 from = span.from ? span.from->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    const qint64 until = span.until ? span.until->toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    CashierBills out;
    for (const CashierBillRef& bill : bills) {
        const qint64 ms = bill->createdAt.toMSecsSinceEpoch();
        if (ms >= from && ms < until)
            out.push_back(bill);
    }
    return out;
}

QStringList slotOptionsOf(const CashierSlotLabels& labels, const QList<CashierAllocationModel>& roster)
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
    for (const QString& label : labels.texts)
        add(label);
    std::sort(out.begin(), out.end());
    return out;
}

int partIndex(unsigned part) { return std::countr_zero(part); }

} // namespace

struct CashierSalesFigures::Inputs {
    unsigned parts = 0;
    std::shared_ptr<const CashierBills> bills;
    std::shared_ptr<const CashierSlotLabels> labels;
    QList<CashierAllocationModel> allocations;
    CashierPeriod period;
    std::optional<QString> slotFilter;
    std::optional<QString> trackingCashier;
    QString trackingSearch;
    std::optional<QString> compareCashier;
    // Every stored bill is held: the period's are picked out for the state.
    bool allBills = false;
    QDateTime now;
    std::function<void(const CashierFiguresWork&)> beforeCompute;
};

struct CashierSalesFigures::Figures {
    QList<CashierSalesSummary> summaries;
    std::shared_ptr<const CashierBills> periodBills;
    QList<WholeTrackingDateGroup> tracking;
    std::optional<CashierBeforeAfterComparison> comparison;
    QStringList slotOptions;
    // Worked out here when the holder had none for its bills and roster.
    std::shared_ptr<const CashierSlotLabels> labels;
};

CashierSalesFigures::CashierSalesFigures(AppContext& context, QObject* parent) : QObject(parent), m_context(context)
{
    // Every bill saved, edited, deleted or restored here, or arrived from another counter.
    connect(&context.service<BillBookRelay>(), &BillBookRelay::billsChanged, this, [this] { queueRead(); });
    // Bills pulled or restored from a backup, and the business switch.
    QPointer<CashierSalesFigures> self(this);
    AppResetService::FeatureStore store;
    store.name = QStringLiteral("cashierSalesFigures");
    store.resetState = [self] {
        if (self)
            self->resetForBusinessSwitch();
    };
    store.resetReads = true;
    store.tables = kBillTables;
    store.load = [self] { return readAgain(self); };
    context.service<AppResetService>().registerStore(std::move(store), this);
    connect(&cashierAllocationProvider(context.scope()), &Notifier::changed, this, [this] {
        ++m_rosterRound;
        discard(std::exchange(m_labels, nullptr));
        touch(summariesPart | slotOptionsPart);
    });
    queueRead();
}

CashierSalesFigures::~CashierSalesFigures()
{
    discard(std::move(m_state), std::move(m_bills), std::move(m_labels));
}

QCoro::Task<> CashierSalesFigures::readAgain(QPointer<CashierSalesFigures> self)
{
    if (self)
        self->queueRead();
    co_return;
}

void CashierSalesFigures::dropFigures(unsigned parts)
{
    CashierFiguresState old;
    if (parts & summariesPart) {
        old.summaries = std::exchange(m_state.summaries, {});
        old.bills = std::exchange(m_state.bills, nullptr);
    }
    if (parts & trackingPart)
        old.tracking = std::exchange(m_state.tracking, {});
    if (parts & comparisonPart)
        old.comparison = std::exchange(m_state.comparison, std::nullopt);
    if (parts & slotOptionsPart)
        old.slotOptions = std::exchange(m_state.slotOptions, {});
    discard(std::move(old));
}

void CashierSalesFigures::forgetBills()
{
    m_billsCurrent = false;
    ++m_readRound;
    discard(std::exchange(m_bills, nullptr), std::exchange(m_labels, nullptr));
}

void CashierSalesFigures::resetForBusinessSwitch()
{
    // Nothing of the business left behind is shown while the new one's bills are read.
    forgetBills();
    dropFigures(allParts);
    m_state.allocations.clear();
    m_state.loading = true;
    m_state.failed = false;
    emit changed();
    touch(allParts);
    queueRead();
}

void CashierSalesFigures::setPeriod(CashierPeriod period)
{
    if (period == m_state.period)
        return;
    m_state.period = std::move(period);
    // Every bill held (slot choices) only needs the new period worked out; the period's bills
    // alone are read again.
    if (!m_wantSlotOptions || (!m_billsCurrent && !m_reading && !m_readQueued)) {
        forgetBills();
        queueRead();
    }
    // The figures shown belong to the old period: none until the new one's are in.
    m_state.loading = true;
    m_state.failed = false;
    dropFigures(summariesPart | trackingPart | comparisonPart);
    // Published before the computation starts: its answer may come at once.
    emit changed();
    touch(summariesPart | trackingPart | comparisonPart);
}

void CashierSalesFigures::setSlotFilter(std::optional<QString> slot)
{
    if (slot == m_state.slotFilter)
        return;
    m_state.slotFilter = std::move(slot);
    m_state.loading = true;
    dropFigures(summariesPart);
    emit changed();
    touch(summariesPart);
}

void CashierSalesFigures::setTracking(std::optional<QString> cashier, QString search)
{
    if (m_wantTracking && cashier == m_trackingCashier && search == m_trackingSearch)
        return;
    m_wantTracking = true;
    m_trackingCashier = std::move(cashier);
    m_trackingSearch = std::move(search);
    touch(trackingPart);
}

void CashierSalesFigures::setCompareCashier(QString cashierName)
{
    if (m_compareCashier == cashierName)
        return;
    m_compareCashier = std::move(cashierName);
    touch(comparisonPart);
}

void CashierSalesFigures::wantSlotOptions()
{
    if (m_wantSlotOptions)
        return;
    m_wantSlotOptions = true;
    // The bills held may be the period's alone: every bill is read now.
    forgetBills();
    queueRead();
    touch(slotOptionsPart);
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
    if (!self) {
        if (answer.ok())
            discard(std::move(answer.value->bills));
        co_return;
    }
    m_reading = false;
    if (std::exchange(m_readAgain, false))
        queueRead();
    // Read for a period (or a business) no longer asked for: the read that follows answers
    // instead. Bills changed meanwhile still leave this read whole; the one that follows takes them in.
    if (round != m_readRound) {
        if (answer.ok())
            discard(std::move(answer.value->bills));
        co_return;
    }
    if (!answer.ok()) {
        forgetBills();
        m_state.loading = false;
        m_state.failed = true;
        dropFigures(allParts);
        emit changed();
        touch(allParts);
        co_return;
    }
    discard(std::exchange(m_bills, std::make_shared<const CashierBills>(std::move(answer.value->bills))), std::exchange(m_labels, nullptr));
    m_billsCurrent = true;
    touch(allParts);
}

void CashierSalesFigures::touch(unsigned parts)
{
    for (int i = 0; i < kParts; ++i)
        if (parts & (1u << i))
            ++m_partRound[i];
    m_touched |= parts;
    startComputation();
}

void CashierSalesFigures::startComputation()
{
    // A read under way brings its own computation; one running starts the next as it ends.
    if (m_computing || !m_billsCurrent)
        return;
    unsigned wanted = summariesPart;
    if (m_wantTracking)
        wanted |= trackingPart;
    if (m_compareCashier)
        wanted |= comparisonPart;
    if (m_wantSlotOptions)
        wanted |= slotOptionsPart;
    const unsigned parts = m_touched & wanted;
    // A part not asked for yet is touched again when it is asked for.
    m_touched = 0;
    if (!parts)
        return;
    m_computing = true;
    startDetached(computeFigures(parts));
}

QCoro::Task<> CashierSalesFigures::computeFigures(unsigned parts)
{
    quint64 rounds[kParts];
    std::copy(std::begin(m_partRound), std::end(m_partRound), std::begin(rounds));
    const quint64 rosterRound = m_rosterRound;
    auto shared = std::make_shared<Inputs>(Inputs{parts,
                                                  m_bills,
                                                  m_labels,
                                                  cashierAllocationProvider(m_context.scope()).state().allocations,
                                                  m_state.period,
                                                  m_state.slotFilter,
                                                  m_trackingCashier,
                                                  m_trackingSearch,
                                                  m_compareCashier,
                                                  m_wantSlotOptions,
                                                  Clock::instance().now(),
                                                  m_beforeCompute});
    QPointer<CashierSalesFigures> self(this);
    std::optional<Figures> figures;
    try {
        auto work = [shared] {
            const Inputs& i = *shared;
            const CashierBills none;
            const CashierBills& bills = i.bills ? *i.bills : none;
            Figures f;
            const bool resolve = (i.parts & (summariesPart | slotOptionsPart)) && !i.labels;
            if (i.beforeCompute)
                i.beforeCompute({bool(i.parts & summariesPart), bool(i.parts & trackingPart), bool(i.parts & comparisonPart) && i.compareCashier,
                                 bool(i.parts & slotOptionsPart), resolve});
            if (resolve)
                f.labels = std::make_shared<const CashierSlotLabels>(resolveCashierSlotLabels(bills, i.allocations));
            const CashierSlotLabels& labels = i.labels ? *i.labels : *f.labels;
            if (i.parts & summariesPart) {
                f.summaries = computeCashierSalesSummaries(bills, labels, keyOf(i.period), rangeOf(i.period), i.slotFilter, i.now);
                f.periodBills = i.allBills ? std::make_shared<const CashierBills>(periodBillsOf(
                                                 bills, cashierPeriodBounds(keyOf(i.period), rangeOf(i.period), i.now)))
                                           : i.bills;
            }
            if (i.parts & trackingPart)
                f.tracking = buildWholeTrackingDateGroups(bills, trackingRange(i.period, i.now), i.trackingCashier, i.trackingSearch);
            if ((i.parts & comparisonPart) && i.compareCashier)
                f.comparison = computeCashierBeforeAfterComparison(bills, *i.compareCashier, rangeOf(i.period), keyOf(i.period), i.now);
            if (i.parts & slotOptionsPart)
                f.slotOptions = slotOptionsOf(labels, i.allocations);
            return f;
        };
        QCoro::Task<Figures> computing = runInBackground(figuresPool(), std::move(work));
        figures = co_await computing;
    } catch (const std::exception& e) {
        notice(QStringLiteral("Cashier figures error: "), QString::fromUtf8(e.what()));
    }
    if (!self) {
        discard(std::move(figures), std::move(shared));
        co_return;
    }
    m_computing = false;
    // A part changed meanwhile (bills, roster, period or a filter) publishes its own figures
    // from the computation that follows instead.
    const auto current = [&](Part part) { return (parts & part) && rounds[partIndex(part)] == m_partRound[partIndex(part)]; };
    const bool anyCurrent = current(summariesPart) || current(trackingPart) || current(comparisonPart) || current(slotOptionsPart);
    if (figures && figures->labels && shared->bills == m_bills && rosterRound == m_rosterRound && !m_labels)
        m_labels = figures->labels;
    if (anyCurrent && !figures) {
        m_state.loading = false;
        m_state.failed = true;
        dropFigures(allParts);
    } else if (anyCurrent) {
        unsigned published = 0;
        for (Part part : {summariesPart, trackingPart, comparisonPart, slotOptionsPart})
            if (current(part))
                published |= part;
        dropFigures(published);
        if (published & summariesPart) {
            m_state.summaries = std::move(figures->summaries);
            m_state.bills = std::move(figures->periodBills);
            m_state.allocations = shared->allocations;
            m_state.loading = false;
            m_state.failed = false;
        }
        if (published & trackingPart)
            m_state.tracking = std::move(figures->tracking);
        if (published & comparisonPart)
            m_state.comparison = std::move(figures->comparison);
        if (published & slotOptionsPart)
            m_state.slotOptions = std::move(figures->slotOptions);
    }
    // What was not published (and the inputs, which may hold the last copy of replaced bills).
    discard(std::move(figures), std::move(shared));
    if (anyCurrent)
        emit changed();
    startComputation();
}

} // namespace tv

#include "moc_cashier_sales_figures.cpp"
