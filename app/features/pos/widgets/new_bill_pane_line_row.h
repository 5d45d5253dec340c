#pragma once
// One line of the new bill in its pane: the name with the hint to tap, the quantity between its
// minus and plus steppers, the rate, the line total and the red remove mark. A click or Enter
// elsewhere on the row asks for the line editor.
#include "features/ledger/models/transaction_item.h"

#include <QtWidgets/QFrame>

class QLabel;
class QToolButton;

namespace tv {

class NewBillPaneLineRow : public QFrame {
    Q_OBJECT
public:
    // The columns' widths, shared with the pane's column heads.
    static constexpr int kQuantityWidth = 92;
    static constexpr int kRateWidth = 64;
    static constexpr int kTotalWidth = 76;
    static constexpr int kRemoveWidth = 24;

    NewBillPaneLineRow(const TransactionItem& item, QWidget* parent = nullptr);

    QLabel* quantityLabel() const { return m_quantity; }
    QToolButton* minusButton() const { return m_minus; }
    QToolButton* plusButton() const { return m_plus; }
    QToolButton* removeButton() const { return m_remove; }

signals:
    void minusClicked();
    void plusClicked();
    void removeClicked();
    void editRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_quantity;
    QToolButton* m_minus;
    QToolButton* m_plus;
    QToolButton* m_remove;
};

} // namespace tv
