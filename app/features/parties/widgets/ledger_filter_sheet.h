#pragma once
// "Filter & Sort" of a party's ledger: a date range and an order, worked on in a copy that only
// "Apply Filters" or "Reset" hands back. The search text is not the sheet's.
#include "core/widgets/bottom_sheet.h"
#include "features/parties/services/ledger_view_query.h"

#include <QCoro/QCoroTask>

#include <optional>

class QCalendarWidget;
class QComboBox;

namespace tv {

class AppDialog;
class KitButton;

class LedgerFilterSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit LedgerFilterSheet(LedgerViewQuery current, QWidget* parent = nullptr);

    // The query to use once "Apply Filters" or "Reset" was pressed; nothing otherwise.
    const std::optional<LedgerViewQuery>& answer() const { return m_answer; }
    const LedgerViewQuery& working() const { return m_working; }

    KitButton* fromButton() const { return m_from; }
    KitButton* toButton() const { return m_to; }
    QComboBox* sortBox() const { return m_sort; }
    AppDialog* picker() const { return m_picker; }
    QCalendarWidget* pickerCalendar() const { return m_calendar; }
    // Opens the date picker for the start (true) or the end of the range.
    void pickDate(bool start);

private:
    void showDates();

    LedgerViewQuery m_working;
    std::optional<LedgerViewQuery> m_answer;
    KitButton* m_from = nullptr;
    KitButton* m_to = nullptr;
    QComboBox* m_sort = nullptr;
    AppDialog* m_picker = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

// Shows the sheet over context and completes with its answer when it closes.
QCoro::Task<std::optional<LedgerViewQuery>> showLedgerFilterSheet(QWidget* context, LedgerViewQuery current);

} // namespace tv
