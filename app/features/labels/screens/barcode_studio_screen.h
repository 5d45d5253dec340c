#pragma once
// Where a shop prepares barcode and shelf labels: a print queue of products (or variations) with
// their copies, a live preview of one label in the business's label settings, a test scan that
// checks a code without printing, a barcode for products that have none, and printing or sharing
// the queue as a PDF. The settings pane beside the queue edits the business's label settings.
#include "features/labels/services/label_queue.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

class QScrollArea;
class QTabBar;
class QToolButton;

namespace tv {

class BarcodeSettingsNotifier;
class CounterSearchNotifier;
class DesktopLayoutScaffold;
class HardwareBarcodeListener;
class LabelPreviewCard;
class LabelProductList;
class LabelQueueCard;
class LabelSettingsPane;
struct ProductModel;
class ProductNotifier;
class Spinner;

class BarcodeStudioScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideWidth = 960;

    explicit BarcodeStudioScreen(std::optional<ProductModel> product = std::nullopt, QWidget* parent = nullptr);
    ~BarcodeStudioScreen() override;

    const LabelQueue& queue() const { return m_queue; }
    bool isPrinting() const { return m_isPrinting; }
    bool isSideBySide() const { return m_sideBySide; }

    // One more copy of the label (a new entry of one copy when it is not queued yet).
    void addProductToQueue(const ProductModel& product, const std::optional<ProductVariation>& variation = std::nullopt);
    // The scanner sheet, then the matched product (or variation) into the queue.
    QCoro::Task<> scanToQueue();
    // A keyboard-wedge scan checked against the products; never changes the queue.
    void handleStudioTestScan(const QString& raw);
    // A generated barcode in the default symbology saved for a product that has none.
    QCoro::Task<> autoAssignBarcodeIfMissing(ProductModel product);
    // The queue to the print dialog, or (shareOnly) as a PDF file to the share sheet.
    QCoro::Task<> printLabels(bool shareOnly);

    LabelSettingsPane* settingsPane() const { return m_settingsPane; }
    LabelPreviewCard* previewCard() const { return m_previewCard; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // As narrow as the tabbed arrangement allows, even while side by side.
    QSize minimumSizeHint() const override;

private:
    QWidget* buildAppBar();
    QScrollArea* buildQueuePane();
    void arrange(bool sideBySide);
    void showTab(int index);
    void refresh();
    void refreshSettings();
    void refreshPreview();
    void refreshQueue();
    void refreshProducts();
    void refreshBar();
    void syncControllersIfNeeded();
    // The products a read shows.
    static QList<ProductModel> shownOf(const CounterSearchNotifier* found);
    QCoro::Task<> queueAll();
    QString businessName() const;
    QString currencySymbol() const;
    void goBack();

    QPointer<ProductNotifier> m_products;
    CounterSearchNotifier* m_found = nullptr;
    CounterSearchNotifier* m_first = nullptr;
    QPointer<BarcodeSettingsNotifier> m_settings;
    bool m_openedForProduct = false;
    LabelQueue m_queue;
    QString m_searchQuery;
    bool m_isPrinting = false;
    bool m_controllersSynced = false;
    std::optional<QString> m_testScanMessage;
    bool m_testScanVerified = false;
    bool m_sideBySide = true;
    // The default symbology the queue rows were last built with.
    QString m_rowsSymbology;

    QWidget* m_content = nullptr;
    DesktopLayoutScaffold* m_frame = nullptr;
    HardwareBarcodeListener* m_listener = nullptr;
    QToolButton* m_share = nullptr;
    QToolButton* m_print = nullptr;
    Spinner* m_printSpinner = nullptr;
    QTabBar* m_tabs = nullptr;
    QScrollArea* m_queuePane = nullptr;
    QScrollArea* m_settingsScroll = nullptr;
    QWidget* m_divider = nullptr;
    LabelPreviewCard* m_previewCard = nullptr;
    LabelQueueCard* m_queueCard = nullptr;
    LabelProductList* m_productList = nullptr;
    LabelSettingsPane* m_settingsPane = nullptr;
};

// "BarcodeStudioScreen".
void registerLabelStudioPages();

} // namespace tv
