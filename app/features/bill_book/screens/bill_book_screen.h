#pragma once
// The register of the business's saved bills, newest first, read a page at a time: search, status
// and cashier filters answered by the book, this month's sales, a bill's detail sheet, slip
// scans, the Bill Book report and a new bill.
// The counter shows it as its "Bills" tab, without app bar and bottom strip.
#include "features/bill_book/services/bill_book_filter.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <chrono>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;

namespace tv {

class AppBar;
class BillBookCashiersNotifier;
class BillBookListModel;
class BillBookPageNotifier;
class DesktopLayoutScaffold;
class HardwareBarcodeListener;

class BillBookScreen : public QWidget {
    Q_OBJECT
public:
    // Typing waits this long after the last keystroke before the book is asked: a word typed
    // quickly is one read, of its last text.
    static constexpr std::chrono::milliseconds kSearchDelay{200};

    BillBookScreen(bool showAppBar, bool showBottomNav, QWidget* parent = nullptr);
    ~BillBookScreen() override;

    // A scan that is neither a slip nor a known bill narrows the list; the search box keeps its text.
    void setScanSearch(const QString& text);
    QString searchText() const { return m_search; }

    // The pages of the list area, in the order of its stack.
    enum class Shown { loading, error, noBills, noMatch, bills };
    Shown shown() const;
    QListView* list() const { return m_list; }
    BillBookListModel* listModel() const { return m_model; }
    // The page read for the list: its state, and a new read (Retry does it).
    BillBookPageNotifier& pageStore() const { return *m_page; }
    BillBookCashiersNotifier& cashierStore() const { return *m_cashiers; }
    // The search typed waits to be asked, or the page, the cashiers or the month's total are being read.
    bool reading() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFilterRow();
    QWidget* buildStatePages();
    QWidget* buildBottomStrip();
    QToolButton* reportTool(QWidget* parent, const char* objectName);
    void openReport();
    void openBill(int row);
    // The filter row in one line on a wide page, the drop-downs under the search on a narrow one.
    void placeFilters();

    // The month total and the cashier control from what the stores hold, and the page asked for
    // the filters shown.
    void refresh();
    // The page as read: its bills, or the loading, empty, no-match or error page.
    void showPage();
    void refreshCashierControl(bool cashierDevice);
    void followFrame(bool framed);

    bool m_showAppBar = true;
    bool m_showBottomNav = true;
    QString m_search;
    QTimer m_searchDelay;
    BillStatusFilter m_status = BillStatusFilter::all;
    QString m_cashier = BillBookFilters::kAllCashiers;
    // What the cashier drop-down offers, as item texts.
    QStringList m_cashierItems;
    BillBookPageNotifier* m_page = nullptr;
    BillBookCashiersNotifier* m_cashiers = nullptr;

    AppBar* m_bar = nullptr;
    DesktopLayoutScaffold* m_frame = nullptr;
    QLabel* m_monthTotal = nullptr;
    QWidget* m_filters = nullptr;
    QBoxLayout* m_filterLine = nullptr;
    QBoxLayout* m_controlLine = nullptr;
    QWidget* m_controls = nullptr;
    QLineEdit* m_searchBox = nullptr;
    QComboBox* m_statusBox = nullptr;
    QComboBox* m_cashierBox = nullptr;
    QWidget* m_myBills = nullptr;
    QToolButton* m_rowReport = nullptr;
    QStackedWidget* m_pages = nullptr;
    QListView* m_list = nullptr;
    BillBookListModel* m_model = nullptr;
    QWidget* m_bottom = nullptr;
    HardwareBarcodeListener* m_listener = nullptr;
    bool m_wideFilters = false;
};

} // namespace tv
