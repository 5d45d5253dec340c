#pragma once
// The page of one expense entry of one account: who or what it was for, when, its category, its
// exact amount and way, its note and its bill file, with edit and delete. Opened over the page it
// is asked from; an edit goes to "/add_expense_entry", a delete to the entry store's recycle bin.
// The page closes (deleted true) only once the store has taken the delete, and stays with the
// store's reason when it has not.
#include "features/expenses/models/expense_account_model.h"
#include "features/expenses/models/expense_entry_model.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QLabel;
class QVBoxLayout;

namespace tv {

class AppBar;
class KitButton;

class ExpenseEntryDetailScreen : public QWidget {
    Q_OBJECT
public:
    ExpenseEntryDetailScreen(ExpenseEntryModel entry, ExpenseAccountModel account, QWidget* parent = nullptr);
    ~ExpenseEntryDetailScreen() override;

    // The entry shown: the store's copy of it when it has one, else the one opened.
    const ExpenseEntryModel& shownEntry() const { return m_current; }
    const ExpenseAccountModel& account() const { return m_account; }
    // The account's name, or the customer's or supplier's the entry was for (a supplier's when
    // both hold the id).
    QString displayName() const;
    bool isBusy() const { return m_busy; }

    void editEntry();
    void deleteEntry();
    // Back to the page below.
    void leave(bool deleted = false);

signals:
    void closed(bool deleted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void setBusy(bool busy);

    ExpenseEntryModel m_entry;
    ExpenseAccountModel m_account;
    ExpenseEntryModel m_current;
    bool m_busy = false;
    bool m_left = false;
    AppBar* m_bar = nullptr;
    QWidget* m_card = nullptr;
    QVBoxLayout* m_cardRows = nullptr;
    KitButton* m_edit = nullptr;
    KitButton* m_delete = nullptr;
    // The bill file's section (its divider and its tile) and the file and theme it shows.
    QPointer<QWidget> m_attachmentDivider;
    QPointer<QWidget> m_attachment;
    QString m_attachmentUrl;
    bool m_attachmentDark = false;
};

// Opens the page over the page `from` belongs to, which it covers until it closes.
void openExpenseEntryDetail(QWidget* from, ExpenseEntryModel entry, ExpenseAccountModel account);

} // namespace tv
