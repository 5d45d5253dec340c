#pragma once
// The cashier figures one screen shows (the hub with its three tabs, the sales report sheet):
// the bills of the chosen period read once off the GUI thread, and the summaries, the day by day
// audit and the comparison worked out there once per change of the bills, the roster, the
// period or a filter, never on a repaint.
#include "features/cashiers/services/cashier_period.h"
#include "features/cashiers/services/cashier_sales_analytics.h"

#include <QtCore/QObject>
#include <QtCore/QString>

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
    // Worked out only once tracking or comparison is asked for (see wantTracking/wantComparison).
    QList<WholeTrackingDateGroup> tracking;
    std::optional<CashierBeforeAfterComparison> comparison;
    // The roster the figures were worked out with.
    QList<CashierAllocationModel> allocations;
};

class CashierSalesFigures : public QObject {
    Q_OBJECT
public:
    // Follows the invoice store's changes and the roster of the active business.
    explicit CashierSalesFigures(AppContext& context, QObject* parent = nullptr);
    ~CashierSalesFigures() override;

    void setPeriod(CashierPeriod period);
    void setSlotFilter(std::optional<QString> slot);
    // The whole tracking tab's filter; tracking groups are worked out from the first call on.
    void setTracking(std::optional<QString> cashier, QString search);
    // The comparison tab's cashier; the comparison is worked out from the first call on.
    void setCompareCashier(QString cashierName);

    const CashierFiguresState& state() const { return m_state; }

signals:
    void changed();

private:
    AppContext& m_context;
    CashierFiguresState m_state;
};

} // namespace tv
