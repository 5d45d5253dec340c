#pragma once
// The full-window page through which an entry form adds one item line: a product of the
// inventory or a custom item, its quantity and rate, the line total, and "Save Item". Closed any
// other way it answers nothing. Its texts are the shop's own mixed English and Roman Urdu.
#include "core/widgets/modal_overlay.h"
#include "features/ledger/models/transaction_item.h"
#include "features/products/models/product_model.h"

#include <QCoro/QCoroTask>
#include <QtGui/QColor>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tv {

class CounterSearchNotifier;
class Spinner;

class StockItemPickerScreen : public ModalOverlay {
    Q_OBJECT
public:
    enum class View { productList, itemDetail };

    // themeColor: green for money received, red otherwise; the bar, the total and the button use it.
    explicit StockItemPickerScreen(QColor themeColor, QWidget* parent = nullptr);

    // Opens the picker over host's window; the item saved, or nothing.
    static QCoro::Task<std::optional<TransactionItem>> pick(QWidget* host, QColor themeColor);

    View view() const { return m_view; }
    const std::optional<TransactionItem>& result() const { return m_result; }
    const std::optional<ProductModel>& selectedProduct() const { return m_selected; }
    bool isCustom() const { return m_custom; }
    // The products the list shows now.
    const QList<ProductModel>& listed() const { return m_listed; }
    // Whether the list does not show the search text's products yet.
    bool isSearching() const;

    void goToDetail(std::optional<ProductModel> product, bool custom = false);
    void saveItem();
    // The back arrow: the detail returns to the list, the list closes without an item.
    void goBack();

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildList();
    QWidget* buildDetail();
    void refreshList();
    void refreshDetail();
    void refreshTitle();
    void openCurrentRow();

    QColor m_theme;
    View m_view = View::productList;
    std::optional<ProductModel> m_selected;
    bool m_custom = false;
    QString m_searchQuery;
    CounterSearchNotifier* m_found = nullptr;
    QList<ProductModel> m_listed;
    std::optional<TransactionItem> m_result;

    QToolButton* m_back = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_customAction = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_search = nullptr;
    QStackedWidget* m_listStates = nullptr;
    Spinner* m_spinner = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_retry = nullptr;
    QWidget* m_nameRow = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_rate = nullptr;
    QLabel* m_total = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace tv
