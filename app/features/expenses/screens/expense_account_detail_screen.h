#pragma once
// One expense account: its name and description, its all-time money in and out, its entries
// (all, or those of a chosen range of days), recording money in or out, an entry's edit and
// delete, the account's rename and delete, and its expense book report. Opened over the expense
// book as a page of its own; the entries are read by SQL a stretch at a time, for this account
// alone, and only the cards in sight exist.
#include "features/expenses/models/expense_account_model.h"
#include "features/expenses/screens/expense_range.h"
#include "features/expenses/state/expense_book_notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tv {

class AppBar;
class DesktopLayoutScaffold;
class ExpenseAccountPageNotifier;
class ExpenseEntryCard;
class ExpenseEntryCardList;
class ProviderScope;

class ExpenseAccountDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseAccountDetailScreen(ExpenseAccountModel account, QWidget* parent = nullptr);

    // The account as shown now: the one opened, or its copy as last saved.
    const ExpenseAccountModel& account() const { return m_account; }
    const ExpenseRange& range() const { return m_range; }
    void applyRange(ExpenseRange range);
    // The entries held (the stretch around what is in sight), and whether a read is under way.
    QList<ExpenseEntryModel> entries() const;
    // How many entries the list holds (the range applied), once read.
    int entryCount() const;
    // The cards in sight, top first.
    QList<ExpenseEntryCard*> entryCards() const;
    ExpenseEntryCardList* entryList() const { return m_cards; }
    ExpenseAccountPageNotifier& page() const { return *m_page; }
    bool reading() const;

    // The controls' actions, as the user starts them.
    QCoro::Task<> pickRange();
    QCoro::Task<> editAccount();
    QCoro::Task<> deleteAccount();
    QCoro::Task<> deleteEntry(ExpenseEntryModel entry);
    QCoro::Task<> generateReport();
    void openEntry(const ExpenseEntryModel& entry);
    void editEntry(const ExpenseEntryModel& entry);
    void record(bool cashIn);

    // Leaves the page: back to the expense book.
    void close_();

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildRangeRow(QWidget* parent);
    QWidget* buildBottomBar(QWidget* parent);
    void showAccount();
    void showTotals();
    void showEntries();
    void pushEntryPage(bool cashIn, std::optional<ExpenseEntryModel> entry);

    ProviderScope& m_scope;
    ExpenseBookNotifier& m_book;
    ExpenseAccountModel m_account;
    ExpenseRange m_range;
    ExpenseAccountPageNotifier* m_page = nullptr;
    // Entries whose delete is being asked or stored: a second tap starts no second delete.
    QSet<QString> m_deleting;

    AppBar* m_bar = nullptr;
    DesktopLayoutScaffold* m_frame = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_in = nullptr;
    QLabel* m_out = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QToolButton* m_clear = nullptr;
    QStackedWidget* m_listPages = nullptr;
    QLabel* m_listError = nullptr;
    ExpenseEntryCardList* m_cards = nullptr;
    QWidget* m_bottom = nullptr;
};

// Opens the account's page over the expense book from stands on (else over from's window).
ExpenseAccountDetailScreen* openExpenseAccountDetail(QWidget* from, const ExpenseAccountModel& account);

} // namespace tv
