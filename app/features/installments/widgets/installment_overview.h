#pragma once
// The head of the installments ledger: the share recovered, the four figures of the whole book
// of plans and a bar filled to the share recovered.
#include "features/installments/services/installment_portfolio.h"

#include <QtWidgets/QFrame>

class QLabel;
class QProgressBar;

namespace tv {

class ElidedLabel;

class InstallmentOverview : public QFrame {
    Q_OBJECT
public:
    explicit InstallmentOverview(QWidget* parent = nullptr);

    void showFigures(const InstallmentPortfolio& figures, const QString& symbol);

    QLabel* recoveredChip() const { return m_recovered; }
    // Total Financed, Collected, Remaining Due, Overdue.
    ElidedLabel* caption(int box) const { return m_captions[box]; }
    ElidedLabel* value(int box) const { return m_values[box]; }
    QProgressBar* bar() const { return m_bar; }

private:
    void restyle();

    QLabel* m_recovered;
    QFrame* m_boxes[4];
    QLabel* m_icons[4];
    ElidedLabel* m_captions[4];
    ElidedLabel* m_values[4];
    QProgressBar* m_bar;
};

} // namespace tv
