#pragma once
// The counter's Sale tab: the search-and-scan field, the category rail, the products as a grid
// of tiles or a compact list, on wide windows the counter's tool chips and the live basket, and
// the summary bar with the basket's units, its total, Hold and Checkout.
#include "counter_scan.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;

namespace tv {

class CounterCategoryRail;
class CounterSearchNotifier;
class FlowLayout;
class KitButton;
class LiveCartPane;
class SaleProductDelegate;
class SaleProductModel;

class SaleTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kToolbarFrom = 850;
    static constexpr int kLiveCartFrom = 960;

    explicit SaleTab(QWidget* parent = nullptr);
    ~SaleTab() override;

    QLineEdit* searchField() const { return m_search; }
    QListView* productView() const { return m_products; }
    SaleProductModel* productModel() const { return m_model; }
    CounterCategoryRail* rail() const { return m_rail; }
    // Whether the products shown are not yet those of the search text and category.
    bool isSearching() const;
    QWidget* toolbar() const { return m_toolbar; }
    QWidget* summaryBar() const { return m_summary; }
    LiveCartPane* liveCartPane() const { return m_liveCart; }
    bool isCompactList() const { return m_compact; }
    void setCompactList(bool compact);

    // The tools the toolbar and the counter's header share.
    void toggleTier();
    QCoro::Task<> openWeightCalculator();
    QCoro::Task<> openHeldBills();
    QCoro::Task<> openRegister();
    void openQuickAdd(const QString& barcode = {});
    // A scan the counter's keyboard-wedge listener heard.
    void handleScan(const QString& code);
    CounterScanHooks scanHooks();

    // Adds one unit of the product of a row of the product area, or opens the quick add for row 0.
    void activateRow(int row);

    // "Rs " for the dialogs' money fields.
    static QString currencyPrefix();
    // Whether this counter has its register shift open.
    static bool registerOpen();
    static int heldBillCount();

    // The toolbar and the live basket give way below their breakpoints, so while they show the
    // tab asks only for the width of its narrow form: the window can narrow until they go.
    QSize minimumSizeHint() const override;

signals:
    void viewModeChanged(bool compact);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildToolbar();
    QWidget* buildSearchBar();
    QWidget* buildProductArea();
    QWidget* buildSummaryBar();
    // The store changed: the products shown again and the basket's totals with them.
    void refreshProducts();
    // The search text and category asked of the file again.
    void search();
    // The products found shown; false while none can be.
    bool showProducts();
    void refreshBasket();
    void refreshTools();
    void layoutGrid();
    void followWidth();

    QWidget* m_toolbar;
    FlowLayout* m_toolRow = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clear = nullptr;
    CounterCategoryRail* m_rail;
    QStackedWidget* m_productStates = nullptr;
    QListView* m_products = nullptr;
    SaleProductModel* m_model = nullptr;
    SaleProductDelegate* m_delegate = nullptr;
    LiveCartPane* m_liveCart;
    QWidget* m_summary;
    QLabel* m_basketIcon = nullptr;
    QLabel* m_units = nullptr;
    QLabel* m_total = nullptr;
    KitButton* m_hold = nullptr;
    KitButton* m_checkout = nullptr;
    QString m_query;
    CounterSearchNotifier* m_found = nullptr;
    bool m_compact = false;
    bool m_focusedOnce = false;
};

} // namespace tv
