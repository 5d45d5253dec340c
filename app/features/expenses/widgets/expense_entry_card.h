#pragma once
// One entry of an expense account: its amount with its direction, the date and time, the note the
// user wrote and the party it names (one line), a mark when a bill file is attached, and a menu of
// what this device may do with it. A tap or Enter opens the entry. Every card has one height, so
// a long list binds a few of them to the rows in sight.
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
    // A card bound to no entry yet.
    ExpenseEntryCard(QString symbol, Rights rights, QWidget* parent = nullptr);

    // Shows this entry.
    void bind(const ExpenseEntryModel& entry);
    // What this device may do with it (the menu) and the currency it is shown in, for the next bind.
    void setRights(Rights rights);
    void setSymbol(const QString& symbol);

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
    QString m_symbol;
    bool m_cashIn = false;
    QLabel* m_amount = nullptr;
    QLabel* m_direction = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_note = nullptr;
    QWidget* m_partyHolder = nullptr;
    QWidget* m_party = nullptr;
    QLabel* m_clip = nullptr;
    QToolButton* m_menu = nullptr;
    Rights m_rights;
    bool m_menuMade = false;
    bool m_bound = false;
    QString m_boundSymbol;
};

} // namespace tv
