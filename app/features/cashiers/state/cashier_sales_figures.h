#pragma once
// The cashier figures one screen shows (the hub with its three tabs, the sales report sheet):
// the bills of the chosen period read once off the GUI thread, and the summaries, the day by day
// audit and the comparison worked out there once per change of the bills, the roster, the
// period or a filter, never on a repaint.
#include "features/cashiers/services/cashier_period.h"
#include "features/cashiers/services/cashier_sales_analytics.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace tv {

class AppContext;

struct CashierFiguresState {
    // The first read of the period is under way (figures empty).
    bool loading = true;
    // The bills could not be read (figures empty; the screen says so).
    bool failed = false;
    CashierPeriod period;
    std::optional<QString> slotFilter;
    QList<CashierSalesSummary> summaries;
    // Worked out only once tracking or comparison is asked for (see setTracking/setCompareCashier).
    QList<WholeTrackingDateGroup> tracking;
    std::optional<CashierBeforeAfterComparison> comparison;
    // The sales sheet's slot choices (see wantSlotOptions): every roster entry's slot and every
    // stored bill's, whatever the period, sorted.
    QStringList slotOptions;
    // The roster the figures were worked out with.
    QList<CashierAllocationModel> allocations;
    // The bills of the period the figures were worked out from, newest first (shared, never
    // changed); none while the period's figures are not in.
    std::shared_ptr<const CashierBills> bills;
};

// What one computation works out: the parts a change touched, and whether the bills' slot
// labels had to be resolved for it (once per change of the bills or the roster).
struct CashierFiguresWork {
    bool summaries = false;
    bool tracking = false;
    bool comparison = false;
    bool slotOptions = false;
    bool slotLabels = false;
    bool operator==(const CashierFiguresWork&) const = default;
};

class CashierSalesFigures : public QObject {
    Q_OBJECT
public:
    // Follows the bill book (the invoice store's changes, bills pulled or restored from a backup),
    // the roster and the active business: a switch drops the bills and reads the new business's.
    explicit CashierSalesFigures(AppContext& context, QObject* parent = nullptr);
    ~CashierSalesFigures() override;

    // A new period or slot filter publishes loading (its figures cleared) until its figures are in.
    void setPeriod(CashierPeriod period);
    void setSlotFilter(std::optional<QString> slot);
    // The whole tracking tab's filter; tracking groups are worked out from the first call on.
    void setTracking(std::optional<QString> cashier, QString search);
    // The comparison tab's cashier; the comparison is worked out from the first call on.
    void setCompareCashier(QString cashierName);
    // The slot choices are worked out from the first call on; every stored bill is read from
    // then on (the period is then applied in the computation, so a new period reads nothing).
    void wantSlotOptions();

    const CashierFiguresState& state() const { return m_state; }

    // Runs on the figures' thread as each computation begins (tests hold it there or count).
    void setBeforeCompute(std::function<void(const CashierFiguresWork&)> hook) { m_beforeCompute = std::move(hook); }

signals:
    void changed();

private:
    struct Inputs;
    struct Figures;
    // The parts of the figures; a change recomputes only the parts it touches.
    enum Part : unsigned { summariesPart = 1, trackingPart = 2, comparisonPart = 4, slotOptionsPart = 8, allParts = 15 };
    static constexpr int kParts = 4;

    // Reads the bills again after the current turn of the event loop: a burst of bill changes (a
    // pull of many bills) costs one read.
    void queueRead();
    QCoro::Task<> readBills();
    // The reset service's reload (bills pulled from the backend, a backup restored).
    static QCoro::Task<> readAgain(QPointer<CashierSalesFigures> self);
    // The bills held no longer count: none are shown until the read that follows.
    void forgetBills();
    void resetForBusinessSwitch();
    // Lets the figures of these parts go (off the GUI thread).
    void dropFigures(unsigned parts);
    // Marks parts to work out again: figures of them being worked out are dropped when they come.
    void touch(unsigned parts);
    // Starts a computation of the parts touched, unless one runs (it starts the next as it ends).
    void startComputation();
    QCoro::Task<> computeFigures(unsigned parts);

    AppContext& m_context;
    CashierFiguresState m_state;
    std::shared_ptr<const CashierBills> m_bills;
    // The slot label of each bill held against the roster, worked out once per change of either.
    std::shared_ptr<const CashierSlotLabels> m_labels;
    // The bills held belong to the period shown (a period's change makes them stale until read).
    bool m_billsCurrent = false;
    bool m_readQueued = false;
    bool m_reading = false;
    bool m_readAgain = false;
    quint64 m_readRound = 0;
    quint64 m_rosterRound = 0;
    // One computation at a time; what changes meanwhile waits in m_touched for the next.
    bool m_computing = false;
    unsigned m_touched = 0;
    quint64 m_partRound[kParts] = {};
    bool m_wantTracking = false;
    bool m_wantSlotOptions = false;
    std::optional<QString> m_trackingCashier;
    QString m_trackingSearch;
    std::optional<QString> m_compareCashier;
    std::function<void(const CashierFiguresWork&)> m_beforeCompute;
};

} // namespace tv
