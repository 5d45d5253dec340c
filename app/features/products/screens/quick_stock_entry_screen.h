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
    // The products the cards list, in the store's order.
    const QList<ProductModel>& listed() const;
    // While the products are read (when it opens, and after a change of the store).
    bool isReading() const { return m_reading || !m_catalogueRead; }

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

    QuickStockDrafts m_drafts;
    // Every product, read on the worker when the screen opens and again after a change of the
    // store; the store itself keeps none of them.
    QCoro::Task<> readCatalogue();
    QList<ProductModel> m_catalogue;
    bool m_catalogueRead = false;
    bool m_catalogueStale = true;
    bool m_reading = false;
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
    QuickStockCardList* m_cards;
};

} // namespace tv
