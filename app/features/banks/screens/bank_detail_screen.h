#pragma once
// The statement of one bank or wallet account: its balance, its entries with the balance after
// each, searched, filtered by day and sorted, read a page at a time; money in and out, the PDF
// statement, and the account's own edit and delete.
#include "features/banks/data/bank_rows.h"
#include "features/banks/models/bank_account_model.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tv {

class AppBar;
class DesktopLayoutScaffold;
class EntityAvatar;
class KitButton;
class BankStatementNotifier;
class BankStatementRow;
class ProviderScope;

class BankDetailScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPage = 100;

    explicit BankDetailScreen(QString accountId, QWidget* parent = nullptr);

    // The account shown: the listed one of the id, else the placeholder "Unknown".
    BankAccountModel account() const;
    BankStatementNotifier& statement() const { return *m_statement; }
    QList<BankStatementRow*> rows() const;
    QLineEdit* searchField() const { return m_search; }

    // The filter sheet's answer, as if it had been applied.
    void applyFilter(const bank_rows::StatementQuery& query);
    // The menu's two actions and the long press's, as the user starts them.
    void openEditSheet();
    QCoro::Task<> confirmDelete();
    void openEntryActions(BankStatementRow* row);
    QCoro::Task<> deleteEntry(QString id);
    QCoro::Task<> generateReport();

private:
    void followFrame(bool framed);
    void showAccount();
    void showStatement();
    void askPage(int limit);
    void openEntry(BankStatementRow* row);
    void openParty(BankStatementRow* row);
    QCoro::Task<> openAddTransaction(bool cashIn);
    QWidget* buildBalanceCard(QWidget* parent);
    QWidget* buildBottomBar(QWidget* parent);
    ProviderScope& scope() const;

    QString m_id;
    BankStatementNotifier* m_statement;
    AppBar* m_bar;
    DesktopLayoutScaffold* m_frame;
    EntityAvatar* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_balance = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_number = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_filter = nullptr;
    QWidget* m_rowsBox = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_empty = nullptr;
    QLabel* m_loading = nullptr;
    QScrollArea* m_scroll = nullptr;
    KitButton* m_cashOut = nullptr;
    KitButton* m_cashIn = nullptr;
};

void registerBankPages();

} // namespace tv
