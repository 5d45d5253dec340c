#pragma once
// The banknote and coin counter: a dark sheet over the current screen that counts a till by
// denomination in one currency, with its banknote, coin and grand totals, and copies a summary
// of the count for a chat. Counts live while the sheet is open; only its settings are kept.
#include "core/widgets/bottom_sheet.h"
#include "features/cash_counter/services/cash_count.h"

#include <QCoro/QCoroTask>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace tv {

class CashCounterSheetWidget : public BottomSheet {
    Q_OBJECT
public:
    explicit CashCounterSheetWidget(QWidget* parent);

    const CashCount& count() const { return m_count; }
    const QList<CashCurrency>& customCurrencies() const { return m_custom; }

protected:
    QRect panelGeometry(const QSize& overlay) const override;

private:
    void buildTopBar();
    void buildFooter();
    // Rows for the values listed now; figures alone when only counts changed.
    void rebuildRows();
    void refreshFigures();
    QWidget* denominationRow(DenominationKind kind, const Denomination& value, QWidget* parent);
    void setCount(DenominationKind kind, const Denomination& value, qint64 count);
    void savePreferences();

    QCoro::Task<> showSideMenu();
    QCoro::Task<> showCountInputDialog(DenominationKind kind, Denomination value);
    QCoro::Task<> showAddDenomDialog(bool isCoin);
    QCoro::Task<> editCalculationTitle();
    QCoro::Task<> resetCounts();
    QCoro::Task<> showCurrencySettingsDialog();
    void copySummaryBreakdown();

    CashCount m_count;
    QList<CashCurrency> m_custom;
    QLabel* m_title = nullptr;
    QLabel* m_currencyName = nullptr;
    QLabel* m_grandTotal = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_rows = nullptr;
};

// Opens the counter over the screen and returns at once; nothing comes back from it.
void showCashCounterSheet(QWidget* context);

} // namespace tv
