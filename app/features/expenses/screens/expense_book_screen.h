#pragma once
// The home of the expense book: the business's expense accounts, each with its net for the period
// (this month unless a range is chosen), the period's net over every entry, the range picker,
// adding an account, the summary report, and the strip to the neighbouring books. The figures are
// the book's SQL sums (ExpenseBookNotifier); the screen keeps no entries.
#include "features/expenses/screens/expense_range.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tv {

class AppBar;
class DesktopLayoutScaffold;
class ExpenseAccountCard;
class ExpenseBookNotifier;
class KitButton;
class ProviderScope;
class Spinner;

class ExpenseBookScreen : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseBookScreen(QWidget* parent = nullptr);

    const ExpenseRange& range() const { return m_range; }
    // What the range picker and the clear button do.
    void applyRange(ExpenseRange range);
    QList<ExpenseAccountCard*> accountCards() const;

    // The buttons' actions, as the user starts them.
    QCoro::Task<> pickRange();
    QCoro::Task<> addAccount();
    QCoro::Task<> generateReport();
    void openAccount(ExpenseAccountCard* card);

protected:
    // The page that shows asks the shared book for its own period.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTotalCard(QWidget* parent);
    QWidget* buildSectionRow(QWidget* parent);
    QWidget* buildBottomStrip(QWidget* parent);
    void refreshAccounts();
    void refreshFigures();
    // Whether the book's answer is for the period shown.
    bool figuresCurrent() const;

    ProviderScope& m_scope;
    ExpenseBookNotifier& m_book;
    ExpenseRange m_range;

    AppBar* m_bar = nullptr;
    DesktopLayoutScaffold* m_frame = nullptr;
    QStackedWidget* m_totalPages = nullptr;
    Spinner* m_totalSpinner = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_totalError = nullptr;
    QLabel* m_period = nullptr;
    QToolButton* m_clear = nullptr;
    KitButton* m_filter = nullptr;
    QStackedWidget* m_listPages = nullptr;
    QWidget* m_listBox = nullptr;
    QVBoxLayout* m_list = nullptr;
    KitButton* m_add = nullptr;
};

// The active business's name as the reports head it, "Talvoro" when it has none.
QString expenseBusinessName(ProviderScope& scope);

void registerExpenseBookPages();

} // namespace tv
