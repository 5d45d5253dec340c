#pragma once
// One entry of an expense account: its amount with its direction, the date and time, the note the
// user wrote, the party it names, a mark when a bill file is attached, and a menu of what this
// device may do with it. A tap or Enter opens the entry.
#include "features/expenses/models/expense_entry_model.h"

#include <QtWidgets/QFrame>

class QLabel;
class QToolButton;

namespace tv {

class ExpenseEntryCard : public QFrame {
    Q_OBJECT
public:
    struct Rights {
        bool edit = false;
        bool remove = false;
    };
    ExpenseEntryCard(ExpenseEntryModel entry, const QString& symbol, Rights rights, QWidget* parent = nullptr);

    const ExpenseEntryModel& entry() const { return m_entry; }
    bool cashIn() const { return m_cashIn; }
    QString amountText() const;
    QString noteText() const;
    QToolButton* menuButton() const { return m_menu; }

signals:
    void tapped();
    void editRequested();
    void deleteRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ExpenseEntryModel m_entry;
    bool m_cashIn;
    QLabel* m_amount;
    QLabel* m_note = nullptr;
    QToolButton* m_menu;
};

} // namespace tv
