#pragma once
// The History's month and date-range sheet: quick presets, a year's month grid and two date
// pickers, all on working values; "Apply" yields the range, closing it any other way nothing.
#include "core/widgets/bottom_sheet.h"
#include "features/cashbook/screens/cash_book_range.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>

#include <optional>

class QLabel;
class QToolButton;

namespace tv {

class KitButton;

class CashBookRangeSheet : public BottomSheet {
    Q_OBJECT
public:
    CashBookRangeSheet(const QDateTime& now, const CashBookRange& current, QWidget* parent = nullptr);

    CashRangeDraft& draft() { return m_draft; }
    // The range "Apply" yields.
    CashBookRange chosen() const { return m_draft.applied(); }

    // In the order "This Month", "Last Month", "Today", "Last 30 Days".
    const QList<KitButton*>& presetChips() const { return m_presets; }
    // January to December.
    const QList<KitButton*>& monthCells() const { return m_months; }
    QToolButton* yearBackButton() const { return m_yearBack; }
    QToolButton* yearForwardButton() const { return m_yearForward; }
    KitButton* fromBox() const { return m_from; }
    KitButton* toBox() const { return m_to; }
    KitButton* applyButton() const { return m_apply; }

    // Redraws every part from the working values.
    void refresh();

private:
    void pick(bool from);

    CashRangeDraft m_draft;
    QList<KitButton*> m_presets;
    QList<KitButton*> m_months;
    QLabel* m_yearTitle = nullptr;
    QLabel* m_year = nullptr;
    QToolButton* m_yearBack = nullptr;
    QToolButton* m_yearForward = nullptr;
    KitButton* m_from = nullptr;
    KitButton* m_to = nullptr;
    KitButton* m_apply = nullptr;
};

// Opens the sheet over the host's window; the range applied, or none.
QCoro::Task<std::optional<CashBookRange>> showCashReportDateRangePicker(QWidget* host, CashBookRange current);

} // namespace tv
