#pragma once
// One window of the comparison tab ("Before Shift", "Cashier Work", "After Shift"): its net, bills,
// units, average bill and, when it has any, its returns, tinted in its accent colour.
#include "features/cashiers/services/cashier_sales_analytics.h"

#include <QtGui/QColor>
#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class CashierCompareWindowCard : public QFrame {
public:
    static constexpr int kWidth = 280;

    // The name prefixes the card's labels: "<name>Title", "<name>Subtitle", "<name>Net",
    // "<name>Figures", "<name>Returns".
    CashierCompareWindowCard(const char* name, QColor accent, bool strong, QWidget* parent = nullptr);
    void setMetrics(const ShiftWindowMetrics& metrics, const QString& subtitle, const QString& symbol);

private:
    void restyle();

    QColor m_accent;
    bool m_strong;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_net;
    QLabel* m_figures;
    QLabel* m_returns;
};

} // namespace tv
