#pragma once
// The stock book: the products of the active business in tabs of all items, low stock and
// expiring, with their search and category filters, the latest stock movements, and the way to
// book stock in, out and counted for a product. Every change goes through the product store.
#include "features/products/models/product_model.h"
#include "features/products/services/stock_book_filter.h"
#include "features/products/state/products_state.h"

#include "features/products/state/stock_profit_notifier.h"

#include <QCoro/QCoroTask>

#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace tv {

class AppBar;
class DesktopInventoryMasterDetailView;
class DesktopLayoutScaffold;
class FlowLayout;
class KitButton;
class ProductProfitTab;
class StockBookListModel;
class StockBookPageNotifier;
class StockMovementPageNotifier;
class StockMovementListModel;

class InventoryScreen : public QWidget {
    Q_OBJECT
public:
    // In the order of the tab strip.
    enum Tab { allItemsTab, profitTab, lowStockTab, expiringTab, movementsTab };

    explicit InventoryScreen(QWidget* parent = nullptr);

    QTabBar* tabs() const { return m_tabs; }
    QLineEdit* search() const { return m_search; }
    QListView* itemList() const { return m_list; }
    // The text the item list shows in that row.
    QString rowText(int row) const;
    QListView* movementList() const { return m_movements; }
    int movementRowCount() const;
    // The text the movement list shows in that row.
    QString movementRowText(int row) const;
    ProductProfitTab* profitPage() const { return m_profit; }
    // While the profit tab's products in sight or its total are read, or wait to be read when it shows.
    bool isReadingProfit() const;
    QLabel* countLabel() const { return m_count; }
    QLabel* stockValueLabel() const { return m_value; }
    // The products of the current item tab read so far (those on screen and near it), in name order.
    QList<ProductModel> listed() const;
    // The page the item tabs list.
    StockBookPageNotifier* page() const { return m_page; }
    StockMovementPageNotifier* movementPage() const { return m_movementPage; }
    // "All", "Qty 0", "<= 10", "<= 50", "<= 100".
    const QList<KitButton*>& thresholdChips() const { return m_thresholdChips; }
    // "All Categories", then one per category of the catalogue.
    const QList<KitButton*>& categoryChips() const { return m_categoryChips; }
    // "Categories", "Sub-Cat", "Brands", "Racks": each opens the catalogue's lists at its own.
    const QList<KitButton*>& listChips() const { return m_listChips; }
    // The product options of the row at that place in the list.
    void openRow(int row);
    // The narrow stock book, or from 850 px on the desktop stock view, whichever shows.
    QWidget* narrowLayout() const { return m_narrow; }
    // Null until the window was first wide enough.
    DesktopInventoryMasterDetailView* desktopView() const { return m_desk; }
    bool showsDesktopView() const;

private:
    QWidget* buildItemsPage();
    QWidget* buildMovementsPage();
    QWidget* buildBottomBar();
    void refresh();
    // The low-stock count and the stock value: worked out when the store or the currency
    // changes, not on every keystroke.
    void refreshSummary();
    void refreshCategories();
    // Marks the movement rows out of date and lists them again when their tab shows: at desk
    // width the tab is not shown at all.
    void refreshMovements();
    void fillMovementsIfShown();
    void showMovements();
    void readShownMovements();
    StockBookTab itemTab() const;

    // Shows what the page holds: its count, its rows, or its state.
    void showPage();
    // The rows on screen are read, with those near them, when they are not held.
    void readShownRows();

    StockBookFilter m_filter;
    StockBookPageNotifier* m_page;
    StockMovementPageNotifier* m_movementPage;
    QStringList m_categories;

    void showLayoutFor(bool framed);

    AppBar* m_bar;
    DesktopLayoutScaffold* m_frame;
    QWidget* m_layouts;
    QWidget* m_narrow;
    DesktopInventoryMasterDetailView* m_desk = nullptr;
    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    QLabel* m_count;
    QLabel* m_pill;
    QLabel* m_value;
    QLineEdit* m_search;
    QWidget* m_categoryBox;
    FlowLayout* m_categoryRow;
    QList<KitButton*> m_categoryChips;
    QList<KitButton*> m_listChips;
    QWidget* m_thresholdBox;
    QList<KitButton*> m_thresholdChips;
    QStackedWidget* m_listStates;
    QLabel* m_empty;
    StockBookListModel* m_model;
    ProductProfitTab* m_profit;
    // The profit tab's stretch of products around the cards in sight, and its total, read on the
    // worker once it shows; a write of the store while it is hidden reads them when it shows again.
    StockBookPageNotifier* m_profitPage = nullptr;
    StockProfitNotifier* m_profitTotal = nullptr;
    bool m_profitStale = false;
    void fillProfit();
    QListView* m_list;
    QStackedWidget* m_movementStates;
    // The history reads when the screen is made; a change while it is hidden reads it when it shows.
    bool m_movementsStale = false;
    StockMovementListModel* m_movementModel;
    QListView* m_movements;
    QWidget* m_bottom;
};

} // namespace tv
