#pragma once
// The per-cashier sales report sheet: each cashier's (or one cashier's) figures by slot and
// product and their bills, over a chosen period, with its PDF.
#include "core/widgets/bottom_sheet.h"
#include "features/cashiers/state/cashier_sales_figures.h"
#include "features/cashiers/widgets/cashier_sales_sheet_list.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

class QComboBox;
class QLabel;
class QToolButton;
class QHBoxLayout;

namespace tv {

class EntityAvatar;
class KitButton;

// The owner's per-cashier sales log. Its figures come from one holder of its own, which reads
// every stored bill and works out the chosen period and slot and the slot options off the GUI
// thread once per change. Only the owner's own device offers a way into the roster.
class CashierSalesReportSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit CashierSalesReportSheet(std::optional<QString> filterCashierName, QWidget* parent = nullptr);
    ~CashierSalesReportSheet() override;

    // "today", "7d" or "all".
    void setRange(const QString& rangeKey);
    void setCashierFilter(std::optional<QString> name);
    void setSlotFilter(std::optional<QString> slot);
    void clearFilters();
    // Starts the PDF of what the sheet shows; the sheet stays open and usable.
    void exportPdf();

    const QString& rangeKey() const { return m_rangeKey; }
    const std::optional<QString>& cashierFilter() const { return m_cashierFilter; }
    const std::optional<QString>& slotFilter() const { return m_slotFilter; }
    const QList<CashierSalesSummary>& shownSummaries() const { return m_shown; }
    QStringList slotOptions() const { return m_slotOptions; }
    CashierSalesSheetList* list() const { return m_list; }
    CashierSalesFigures& figures() const { return *m_figures; }
    // The slot choices come from the same holder (every stored bill is held for them).
    CashierSalesFigures& slotSource() const { return *m_figures; }

protected:
    QRect panelGeometry(const QSize& overlay) const override;

private:
    void buildHeader();
    void buildFilters();
    KitButton* rangeChip(const QString& label, const QString& key, QHBoxLayout* row);
    QWidget* strip(QWidget* row, const char* name);
    void refresh();
    void refreshSelectors(const QList<CashierSalesSummary>& summaries, const QList<CashierAllocationModel>& allocations);
    void refreshAllocatedStrip(const QList<CashierAllocationModel>& allocations);
    void refreshCustomers();
    void openBill(CashierBillRef bill);
    void restyle();

    QString m_rangeKey = QStringLiteral("today");
    std::optional<QString> m_cashierFilter;
    std::optional<QString> m_slotFilter;
    QList<CashierSalesSummary> m_shown;
    QStringList m_slotOptions;
    QHash<QString, QString> m_customerNames;
    bool m_refreshingSelectors = false;
    bool m_exporting = false;

    CashierSalesFigures* m_figures;
    QWidget* m_body = nullptr;
    QLabel* m_logo = nullptr;
    EntityAvatar* m_businessAvatar = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_totals = nullptr;
    KitButton* m_allocate = nullptr;
    QToolButton* m_pdf = nullptr;
    KitButton* m_clear = nullptr;
    QToolButton* m_close = nullptr;
    QList<std::pair<QString, KitButton*>> m_rangeChips;
    QComboBox* m_cashier = nullptr;
    QComboBox* m_slot = nullptr;
    QWidget* m_allocated = nullptr;
    QLabel* m_allocatedIcon = nullptr;
    QHBoxLayout* m_allocatedChips = nullptr;
    CashierSalesSheetList* m_list = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyIcon = nullptr;
};

// Completes when the sheet closes.
QCoro::Task<> showCashierSalesReportSheet(QWidget* parent, std::optional<QString> filterCashierName);

} // namespace tv
