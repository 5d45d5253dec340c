#pragma once
// The six accounting reports of the voucher book, each printable: the day book of one day, the
// cash and bank books of a period, and the trial balance with the profit and loss and the
// balance sheet drawn from it. The four books are read by their providers off the GUI thread;
// the screen sums and shows them and writes nothing.
#include "features/vouchers/reports/accounting_report_figures.h"
#include "features/vouchers/reports/accounting_reports.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class QListView;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace tv {

class AppBar;
class BankBookReportNotifier;
class CashBookReportNotifier;
class DayBookReportNotifier;
class ReportListModel;
class ProviderScope;

class VoucherReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit VoucherReportsScreen(QWidget* parent = nullptr);
    ~VoucherReportsScreen() override;

    enum Tab { dayBookTab, cashBookTab, bankBookTab, trialBalanceTab, profitLossTab, balanceSheetTab };
    void showTab(Tab tab);
    Tab currentTab() const;

    QDateTime selectedDate() const { return m_selectedDate; }
    const BookPeriod& selectedRange() const { return m_selectedRange; }
    // What a picked day or range does: the day book, or both the cash and bank books, read it.
    // The screen opens on today (its midnight) and the thirty days up to it.
    void setSelectedDate(const QDateTime& day);
    void setSelectedRange(const BookPeriod& range);
    const AccountingLetterhead& business() const { return m_business; }

    // The report of the tab shown, printed once its rows are read: while they still load, or
    // when they failed, it says so and prints nothing. True once handed to the print dialog.
    QCoro::Task<bool> exportCurrentTabPdf();

    ReportListModel* listModel(Tab tab) const;

private:
    struct BookPage {
        QStackedWidget* states = nullptr;
        QLabel* error = nullptr;
        QListView* list = nullptr;
        ReportListModel* model = nullptr;
        QLabel* footerDebit = nullptr;
        QLabel* footerCredit = nullptr;
        QLabel* footerNet = nullptr;
        QWidget* banner = nullptr;
        QLabel* bannerText = nullptr;
        QLabel* bannerIcon = nullptr;
    };
    struct StatementPage {
        QStackedWidget* states = nullptr;
        QLabel* error = nullptr;
        QVBoxLayout* lines = nullptr;
    };

    QWidget* buildBookPage(Tab tab, BookPage& page, const QString& empty, const QString& footerLabel, bool net);
    QWidget* buildStatementPage(Tab tab, StatementPage& page, const QString& heading);
    QWidget* dateBar(Tab tab);
    QWidget* printButton(const QString& text, const char* objectName, QWidget* parent);
    void watchBooks();
    void releaseBooks();
    void loadBusinessInfo();
    void refreshDayBook();
    void refreshBook(Tab tab);
    void refreshTrialBalance();
    void refreshStatements();
    void pickDate();
    void pickRange();

    ProviderScope& m_scope;
    QDateTime m_selectedDate;
    BookPeriod m_selectedRange;
    AccountingLetterhead m_business;
    bool m_statementsStale = true;
    // The books shown now; let go when another day or period is picked and when the screen closes.
    QPointer<DayBookReportNotifier> m_dayBook;
    QPointer<CashBookReportNotifier> m_cashBook;
    QPointer<BankBookReportNotifier> m_bankBook;

    AppBar* m_bar = nullptr;
    QLabel* m_businessLabel = nullptr;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_dayLabel = nullptr;
    QList<QLabel*> m_rangeLabels;
    BookPage m_day, m_cash, m_bank, m_trial;
    StatementPage m_profit, m_sheet;
};

void registerVoucherReportsPage();

} // namespace tv
