#pragma once
// The catalogue side of the new-bill screen and every way a line gets onto its bill: a product
// tile (with the variation picker), a code typed or scanned into the search field, the camera
// sheet, a keyboard-wedge scan the screen hands on, and a custom or stock item from the item
// picker. A code that is no product but a receipt slip or bill number opens the slip's actions.
#include "features/products/models/product_model.h"
#include "features/products/models/product_variation.h"

#include <QCoro/QCoroTask>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;

namespace tv {

class CounterSearchNotifier;
class ProductCategoriesNotifier;
class NewBillCatalogDelegate;
class NewBillCatalogModel;
class NewBillDraft;

class NewBillCatalogPane : public QWidget {
    Q_OBJECT
public:
    NewBillCatalogPane(NewBillDraft* draft, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QListView* productView() const { return m_products; }
    NewBillCatalogModel* productModel() const { return m_model; }
    QList<QAbstractButton*> categoryChips() const { return m_chips; }
    const QString& selectedCategory() const { return m_category; }
    // Whether the products shown are not yet those of the search text and category.
    bool isSearching() const;
    // How many products the pane asks for at most: a few screens of tiles, more as it scrolls.
    int searchLimit() const;
    void selectCategory(const QString& name);
    // The business's "bills" categories, loaded by the screen.
    void setBillCategories(QStringList names);

    // A tile's product: with variations the picker chooses one first.
    QCoro::Task<> onProductTap(ProductModel product);
    // Puts the units on the bill, or says the stock limit; whether a line was added or increased.
    bool addProductToBill(const ProductModel& product, const ProductVariation* variation = nullptr, double quantity = 1);
    // A typed or scanned code ("5*CODE" bills five): a product, a slip or bill, or not found.
    void handleBarcodeInput(const QString& raw);
    QCoro::Task<> scanWithCamera();
    // The item picker: the line it answers is appended as it came (never merged, never limited).
    QCoro::Task<> showCustomItemDialog();
    // The product editor; the catalogue is reloaded when it returns.
    QCoro::Task<> addInventoryItem();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSearchRow();
    QWidget* buildCategoryRow();
    QWidget* buildProductArea();
    void refreshProducts();
    void showProducts();
    void refreshBill();
    void refreshChips();
    // The search text and category asked of the file again.
    void search();
    void layoutGrid();
    void activateRow(int row);
    void clearSearch();
    // A code that names no product: the bill it names is looked up in the book and its slip opened.
    QCoro::Task<> openSlip(QString code);

    NewBillDraft* m_draft;
    QLineEdit* m_search = nullptr;
    QToolButton* m_camera = nullptr;
    QWidget* m_chipRow = nullptr;
    QHBoxLayout* m_chipLayout = nullptr;
    QList<QAbstractButton*> m_chips;
    QStringList m_chipNames;
    QStringList m_billCategories;
    QString m_category;
    QString m_query;
    CounterSearchNotifier* m_found = nullptr;
    ProductCategoriesNotifier* m_categories = nullptr;
    QStackedWidget* m_states = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_noMatch = nullptr;
    QListView* m_products = nullptr;
    NewBillCatalogModel* m_model = nullptr;
    NewBillCatalogDelegate* m_delegate = nullptr;
};

} // namespace tv
