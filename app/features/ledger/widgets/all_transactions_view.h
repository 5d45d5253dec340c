#pragma once
// Every money movement of the business in one list: the Profit & Loss link, search and party
// filter, the date range, the summary card (net balance, entries, both totals), the column
// header, the entries newest first with their running balance, and the ledger book as a PDF or
// a printout. The entries are read from the books in pages by its own AllEntriesNotifier while
// the view is open: the rows on screen and near them; until they are read the figures say so.
// Texts are shown as written.
#include "features/ledger/state/all_entries_listed.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace tv {

class AllEntriesNotifier;
class AllTransactionsModel;
class AppBar;
class KitButton;

class AllTransactionsView : public QWidget {
    Q_OBJECT
public:
    // How long typing pauses before the list follows the search text.
    static constexpr int kSearchPauseMs = 250;
    static inline const QColor kAccent{0xFF, 0x57, 0x22};
    static inline const QColor kPrintAmber{0xFF, 0xC1, 0x07};

    explicit AllTransactionsView(bool isDesktop, QWidget* parent = nullptr);

    bool isDesktop() const { return m_isDesktop; }
    // Inside the desktop frame the header bar is left to the frame.
    void setDesktop(bool isDesktop);

    const AllEntriesListed& ledger() const { return m_ledger; }
    // Whether the rows and figures shown are of the filter set now, read after the last change.
    bool listed() const;
    AllEntriesNotifier& entriesNotifier() const { return *m_book; }
    void setStartDate(std::optional<QDate> day);
    void setEndDate(std::optional<QDate> day);
    void clearDates();
    // The list follows the search text now instead of after the pause.
    void applySearchNow();
    // Opens the listed row's entry; reads the list again when it reports a change.
    void openRow(int row);
    // The ledger book of the listed rows, printed (forPrint) or as a PDF.
    void openReport(bool forPrint);

    AppBar* headerBar() const { return m_bar; }
    KitButton* profitLossButton() const { return m_profitLoss; }
    QLineEdit* searchField() const { return m_search; }
    QComboBox* partyFilter() const { return m_filter; }
    KitButton* startButton() const { return m_start; }
    KitButton* endButton() const { return m_end; }
    QToolButton* clearDatesButton() const { return m_clearDates; }
    QLabel* netBalanceLabel() const { return m_net; }
    // "You will get", "You will give" or "Settled" under the net.
    QLabel* netSideLabel() const { return m_netSide; }
    QLabel* entriesLabel() const { return m_entries; }
    QLabel* gaveLabel() const { return m_gave; }
    QLabel* gotLabel() const { return m_got; }
    QLabel* receivableLabel() const { return m_receivable; }
    QLabel* payableLabel() const { return m_payable; }
    QListView* list() const { return m_list; }
    AllTransactionsModel* model() const { return m_model; }
    QLabel* emptyLabel() const { return m_empty; }
    // "Loading…" before the first answer, the failure after a failed read.
    QLabel* unreadLabel() const { return m_unreadText; }
    KitButton* retryButton() const { return m_retry; }
    KitButton* pdfButton() const { return m_pdf; }
    QToolButton* printButton() const { return m_print; }
    QProgressBar* reportProgress() const { return m_progress; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildSearchBar();
    QWidget* buildDateRow();
    QWidget* buildSummary();
    QWidget* buildColumnHeader();
    void alignColumnHeader();
    QWidget* buildBottomBar();
    void restyle();
    // Shows the page read.
    void follow();
    // Tells the notifier which rows are on screen.
    void showRowsOnScreen();
    void applyFilter();
    void refreshFigures();
    void pickDate(bool start);
    // Until the book's figures are read, says so and refuses (true) what needs them.
    bool refuseUntilKnown();
    QCoro::Task<> deliverReport(bool forPrint);

    bool m_isDesktop;
    AllEntriesNotifier* m_book;
    AllEntriesListed m_ledger;
    // What the model last stood for: a page of another length, filter or kind resets it.
    int m_shownCount = -1;
    AllEntriesFilter m_shownFilter;
    bool m_shownKnown = false;
    AllEntriesFilter m_filterState;
    AppBar* m_bar;
    KitButton* m_profitLoss;
    QWidget* m_searchBar = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_filter = nullptr;
    KitButton* m_start = nullptr;
    KitButton* m_end = nullptr;
    QToolButton* m_clearDates = nullptr;
    QWidget* m_clearGap = nullptr;
    QWidget* m_summary = nullptr;
    QLabel* m_net = nullptr;
    QLabel* m_netSide = nullptr;
    QLabel* m_entries = nullptr;
    QLabel* m_gave = nullptr;
    QLabel* m_got = nullptr;
    QLabel* m_receivable = nullptr;
    QLabel* m_payable = nullptr;
    QStackedWidget* m_body = nullptr;
    QListView* m_list = nullptr;
    QWidget* m_columnHeader = nullptr;
    AllTransactionsModel* m_model = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_unread = nullptr;
    QLabel* m_unreadText = nullptr;
    KitButton* m_retry = nullptr;
    KitButton* m_pdf = nullptr;
    QToolButton* m_print = nullptr;
    QProgressBar* m_progress = nullptr;
    QTimer* m_searchPause;
};

} // namespace tv
