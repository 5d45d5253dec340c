#pragma once
// The hub's "Whole Tracking (By Date)" tab: every bill of the period day by day, with a cashier
// filter, a search and its PDF.
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

namespace tv {

class CashierSalesFigures;

class CashierTrackingTab : public QWidget {
    Q_OBJECT
public:
    explicit CashierTrackingTab(CashierSalesFigures& figures, QWidget* parent = nullptr);
    // The hub's cashier names, in its order, for the filter.
    void setCashierNames(QStringList names);

private:
    CashierSalesFigures& m_figures;
};

} // namespace tv
