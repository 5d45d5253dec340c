#pragma once
// The cashier figures one screen shows (the hub with its three tabs, the sales report sheet):
// the bills of the chosen period read once off the GUI thread, and the summaries, the day by day
// audit and the comparison worked out there once per change of the bills, the roster, the
// period or a filter, never on a repaint.
#include "features/cashiers/services/cashier_period.h"
#include "features/cashiers/services/cashier_sales_analytics.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace tv {

class AppContext;
class ScopeWriteWatch;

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
    // The bills of the period the figures were worked out from, newest first (shared, never changed).
    std::shared_ptr<const CashierBills> bills;
};

class CashierSalesFigures : public QObject {
    Q_OBJECT
public:
    // Follows the bills written to the local file and the roster of the active business.
    explicit CashierSalesFigures(AppContext& context, QObject* parent = nullptr);
    ~CashierSalesFigures() override;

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

signals:
    void changed();

private:
    struct Inputs;
    struct Figures;

    // Reads the period's bills again after the current turn of the event loop: a burst of bill
    // changes (a pull of many bills) costs one read.
    void queueRead();
    QCoro::Task<> readBills();
    // Lets the figures shown go (off the GUI thread).
    void dropFigures();
    // Works out the figures of the bills held; a change meanwhile drops the answer.
    void recompute();
    QCoro::Task<> computeFigures();

    AppContext& m_context;
    CashierFiguresState m_state;
    ScopeWriteWatch* m_writes = nullptr;
    std::shared_ptr<const CashierBills> m_bills;
    // The bills held belong to the period shown (a period's change makes them stale until read).
    bool m_billsCurrent = false;
    bool m_readQueued = false;
    bool m_reading = false;
    bool m_readAgain = false;
    quint64 m_readRound = 0;
    quint64 m_computeRound = 0;
    bool m_wantTracking = false;
    bool m_wantSlotOptions = false;
    std::optional<QString> m_trackingCashier;
    QString m_trackingSearch;
    std::optional<QString> m_compareCashier;
};

} // namespace tv
