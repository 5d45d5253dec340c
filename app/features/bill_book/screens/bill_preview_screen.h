#pragma once
// The bill as its receipt, on a strip of paper shaped by the shop's printer profile, with the
// printer summary, the chosen printer and the actions below it. A new bill is stored by the
// first print, download, WhatsApp share, DONE or New bill, and only then; leaving stores nothing.
// An output never goes out for a bill whose save failed: the reason is shown instead.
#include "features/bill_book/services/bill_preview_input.h"
#include "features/bill_book/services/bill_preview_people.h"
#include "features/bill_book/services/bill_receipt_input.h"
#include "features/bill_book/services/receipt_printer_choice.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QToolButton;

namespace tv {

class BillPreviewPanel;
class BillPreviewReceipt;
class BillSaveOnce;
struct NewSale;

class BillPreviewScreen : public QWidget {
    Q_OBJECT
public:
    // args: the route's page arguments for "/bill_preview".
    explicit BillPreviewScreen(const QVariantMap& args, QWidget* parent = nullptr);
    ~BillPreviewScreen() override;

    const BillPreviewInput& input() const { return m_input; }
    const BillPreviewState& previewState() const { return m_state; }
    BillSaveOnce& saver() const { return *m_saver; }

    BillPreviewReceipt* receipt() const { return m_receipt; }
    BillPreviewPanel* panel() const { return m_panel; }
    QLabel* titleLabel() const { return m_title; }
    // The bill's number: the one it was stored under once it is stored.
    QString billNo() const;
    BillPreviewFigures figures() const;
    QString partyName() const;
    QString partyPhone() const;
    BillCashier cashier() const;

    const QList<ReceiptPrinter>& printers() const { return m_printers; }
    const std::optional<ReceiptPrinter>& selectedPrinter() const { return m_selectedPrinter; }
    bool isLoadingPrinters() const { return m_loadingPrinters > 0; }

    // The actions, as the controls run them.
    QCoro::Task<> done();
    QCoro::Task<> createNewBill();
    QCoro::Task<> editBill();
    QCoro::Task<> printBill();
    QCoro::Task<> quickThermalPrint();
    QCoro::Task<> downloadBill();
    QCoro::Task<> shareOnWhatsApp();
    QCoro::Task<> loadPrinters();
    QCoro::Task<> selectPrinter();
    QCoro::Task<> openPrinterGuide();
    void leave();

private:
    QWidget* buildAppBar();
    void connectStores();
    // One rebuild per turn of the event loop, however many stores changed.
    void scheduleRefresh();
    void refresh();
    void reloadShop();
    // The stored bill's tax-authority answer onto what the receipt shows.
    void takeTaxAnswer();
    // The stored bill a preview of the bill book shows, read again (by id, else by number).
    void reloadStored();
    // What the store holds of the bill shown: stored by this preview, else read for it.
    std::optional<InvoiceModel> storedBill() const;
    void showSaving(bool saving);
    NewSale saleToStore() const;
    // The route's bill under the number it is shown and handed out with.
    BillPreviewInput shownInput() const;
    // Stores a new bill (a stored one is left alone); false with the reason shown when it failed.
    QCoro::Task<bool> storeFirst();
    // The receipt as printed: the shop read afresh, its logo fetched when needed.
    QCoro::Task<ReceiptDocumentData> outputReceipt();
    QCoro::Task<QByteArray> outputPdf();
    void editBillNow();

    BillPreviewInput m_input;
    BillPreviewState m_state;
    BillSaveOnce* m_saver = nullptr;
    ReceiptShop m_shop;
    quint64 m_shopRead = 0;
    std::optional<InvoiceModel> m_stored;
    quint64 m_storedRead = 0;

    QLabel* m_title = nullptr;
    QToolButton* m_tune = nullptr;
    BillPreviewReceipt* m_receipt = nullptr;
    BillPreviewPanel* m_panel = nullptr;
    bool m_refreshQueued = false;
    // DONE or New bill is running, or has sent the screen away: more taps do nothing.
    bool m_committing = false;

    QList<ReceiptPrinter> m_printers;
    std::optional<ReceiptPrinter> m_selectedPrinter;
    int m_loadingPrinters = 0;
};

} // namespace tv
