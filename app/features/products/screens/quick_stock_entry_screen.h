#pragma once
// Quick bulk entry and audit: the products of the store as cards of small fields, so the prices,
// stock, alert level, rack and barcode of many products are typed in one pass and saved together
// (every changed stock booked as a movement), and the import of products from a CSV file.
#include "features/products/models/product_model.h"
#include "features/products/services/quick_stock_drafts.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class QToolButton;

namespace tv {

class AppBar;
class KitButton;
class QuickStockCardList;
class StockBookPageNotifier;

class QuickStockEntryScreen : public QWidget {
    Q_OBJECT
public:
    explicit QuickStockEntryScreen(QWidget* parent = nullptr);
    ~QuickStockEntryScreen() override;

    QLineEdit* search() const { return m_search; }
    KitButton* lowStockChip() const { return m_lowStock; }
    KitButton* saveButton() const { return m_save; }
    QToolButton* importButton() const { return m_import; }
    QuickStockCardList* cards() const { return m_cards; }
    QLabel* progressLabel() const { return m_progressText; }
    const QuickStockDrafts& drafts() const { return m_drafts; }
    // How many products the cards list, in the store's order; the held stretch of them.
    int listedCount() const;
    QList<ProductModel> listed() const;
    // The product's row among those listed, or -1 when the held stretch has it not.
    int rowOf(const QString& productId) const;
    // While the products in sight are read (when it opens, after a change of the filter or of
    // the store).
    bool isReading() const;

    // Saves every changed draft, also of cards the filter hides.
    QCoro::Task<> saveAllChanges();
    // The file's column order, and from there the import.
    void showCsvTemplateDialog();
    // Asks for a file and imports it.
    QCoro::Task<> importCsv();
    bool isImporting() const { return m_importing; }

private:
    void refresh();
    void refreshSaveButton();
    void edited(const ProductModel& product, DraftField field, const QString& text);
    void showProgress(const QString& text, int done, int total);

    void showPage();

    QuickStockDrafts m_drafts;
    // The stretch of the filtered products around the cards in sight, read on the worker; read
    // again when the filter changes or the file took a write of the store.
    StockBookPageNotifier* m_page;
    bool m_lowStockOnly = false;
    bool m_saving = false;
    bool m_importing = false;
    // Set while the screen lives; work resuming after it closed looks here first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    AppBar* m_bar;
    QToolButton* m_import;
    KitButton* m_save;
    QLineEdit* m_search;
    KitButton* m_lowStock;
    QWidget* m_progress;
    QLabel* m_progressText;
    QProgressBar* m_progressBar;
    QStackedWidget* m_states;
    QLabel* m_empty;
    QWidget* m_loading;
    QLabel* m_failed;
    QuickStockCardList* m_cards;
};

} // namespace tv
