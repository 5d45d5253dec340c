#pragma once
// The hub's "Before vs After Compare" tab: one cashier's working window against the store's
// sales before and after it, with its PDF.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

namespace tv {

class CashierSalesFigures;

class CashierCompareTab : public QWidget {
    Q_OBJECT
public:
    explicit CashierCompareTab(CashierSalesFigures& figures, QWidget* parent = nullptr);
    // The hub's cashier names in its order, and the cashier compared (already resolved by the
    // hub: the chosen one, else the first name, else "Owner / Main Counter").
    void setCashiers(QStringList names, QString compareCashier);

signals:
    // The owner picked another cashier in the drop-down.
    void compareCashierChosen(const QString& name);

private:
    CashierSalesFigures& m_figures;
};

} // namespace tv
