#pragma once
// The stock book in a wide window: on the left the stock figures, the searchable product list
// with its two tabs and the catalogue shortcuts; on the right the selected product's prices,
// attributes and stock with its movement history, and the quick stock in and out. It keeps only
// its selection, searches and tab; products and movements come from the product store, and every
// change goes through it.
#include "core/utils/next_turn_call.h"
#include "features/products/models/product_model.h"
#include "features/products/services/stock_desk_filter.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;

namespace tv {

class EntityAvatar;
class KitButton;
class StockBookPageNotifier;
class StockMovementPageNotifier;
class StockDeskListModel;
class StockHistoryModel;

class DesktopInventoryMasterDetailView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListPaneWidth = 370;

    explicit DesktopInventoryMasterDetailView(QWidget* parent = nullptr);
    ~DesktopInventoryMasterDetailView() override;

    const std::optional<QString>& selectedId() const { return m_selected; }
    stock_desk::Tab tab() const { return m_tab; }
    void setTab(stock_desk::Tab tab);
    void select(const QString& productId);

    // The page the product list shows.
    StockBookPageNotifier* page() const { return m_page; }
    // The chosen product's history, a stretch at a time, narrowed by the history search.
    StockMovementPageNotifier* historyPage() const { return m_historyPage; }
    // What the two lists hold now, in their order (of the products, those read: on screen and near it).
    QList<ProductModel> listed() const;
    // Of the history, the movements read: on screen and near it.
    QList<StockMovement> history() const;

    QLineEdit* listSearch() const { return m_listSearch; }
    QLineEdit* historySearch() const { return m_historySearch; }
    QListView* productList() const { return m_productList; }
    QListView* historyList() const { return m_historyList; }
    QToolButton* scanButton() const { return m_scan; }
    // The prompt, the progress indicator or the product pane, whichever shows on the right.
    QWidget* rightPane() const;
    QWidget* emptyState() const { return m_emptyState; }
    QWidget* detailPane() const { return m_detail; }
    // "All Items" and "Low Stock (<n>)".
    const QList<KitButton*>& tabChips() const { return m_tabChips; }
    // In the order of the shortcut row: report, the four catalogue lists, studio, bulk entry.
    const QList<KitButton*>& shortcutChips() const { return m_shortcuts; }

    // The narrow stock book takes over below the frame's breakpoint, so the view asks for no width
    // of its own: the window can narrow until it does.
    QSize minimumSizeHint() const override;

    // The actions as their buttons run them; each reloads the store's data when it is done.
    QCoro::Task<> showQuickStockDialog(bool stockIn);
    QCoro::Task<> addItem();
    QCoro::Task<> editItem();
    QCoro::Task<> scan();
    void showStockReport();
    void refreshStockData();

private:
    QWidget* buildListPane();
    QWidget* buildRightPane();
    QWidget* buildDetail();
    void scheduleRefresh();
    void refresh();
    // The stock value, the low-stock figure and the tab's count: worked out when the store or the
    // currency changes, not on every keystroke.
    void refreshSummary();
    void refreshList();
    // Shows what the page holds: its rows, or its state.
    void showList();
    // The rows on screen are read, with those near them, when they are not held.
    void readShownRows();
    void refreshDetail();
    // Shows what the history page holds for the chosen product: its rows, or that there are none.
    void showHistory();
    void readShownHistory();
    void chooseFirstLater();
    void chooseFirst();

    StockBookPageNotifier* m_page;
    StockMovementPageNotifier* m_historyPage;
    std::optional<QString> m_selected;
    QString m_listQuery;
    QString m_historyQuery;
    stock_desk::Tab m_tab = stock_desk::Tab::allItems;
    // A change of theme restyles many widgets in a row; one rebuild after them is enough.
    NextTurnCall m_refreshCall{this, [this] { refresh(); }};
    // After the list is drawn: a tap in the same turn wins, and the list as it is then decides.
    NextTurnCall m_firstChoiceCall{this, [this] { chooseFirst(); }};

    QLabel* m_valueTitle = nullptr;
    QLabel* m_value = nullptr;
    QLabel* m_valueBasis = nullptr;
    QLabel* m_healthTitle = nullptr;
    QLabel* m_health = nullptr;
    QLineEdit* m_listSearch = nullptr;
    QToolButton* m_scan = nullptr;
    QList<KitButton*> m_shortcuts;
    QList<KitButton*> m_tabChips;
    QStackedWidget* m_listStates = nullptr;
    QLabel* m_listError = nullptr;
    StockDeskListModel* m_listModel = nullptr;
    QListView* m_productList = nullptr;

    QStackedWidget* m_right = nullptr;
    QWidget* m_emptyState = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_detail = nullptr;
    EntityAvatar* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_prices = nullptr;
    QLabel* m_attributes = nullptr;
    QLabel* m_stock = nullptr;
    QLabel* m_stockCaption = nullptr;
    QWidget* m_stockCard = nullptr;
    QLineEdit* m_historySearch = nullptr;
    QStackedWidget* m_historyStates = nullptr;
    StockHistoryModel* m_historyModel = nullptr;
    QListView* m_historyList = nullptr;
};

} // namespace tv
