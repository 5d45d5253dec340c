#pragma once
// "Filter & Sort" of a bank's statement: a from and a to day and the order, on a working copy
// that only "Apply Filters" hands back; "Reset" hands back no dates and the newest first.
#include "core/widgets/bottom_sheet.h"
#include "features/banks/data/bank_rows.h"

#include <QCoro/QCoroTask>

class QComboBox;

namespace tv {

class KitButton;

class BankFilterSheet : public BottomSheet {
    Q_OBJECT
public:
    BankFilterSheet(bank_rows::StatementQuery working, QWidget* parent);

    // What the sheet answered; none when it was closed without Apply or Reset.
    const std::optional<bank_rows::StatementQuery>& answer() const { return m_answer; }
    // A day picked for one end (tests, and the picker's answer).
    void pick(bool from, const QDate& day);
    void apply();
    void reset();

private:
    QCoro::Task<> pickDay(bool from);
    void showDates();

    bank_rows::StatementQuery m_working;
    std::optional<bank_rows::StatementQuery> m_answer;
    KitButton* m_from;
    KitButton* m_to;
    QComboBox* m_sort;
};

// The sheet opened over the context; its answer once it closes.
QCoro::Task<std::optional<bank_rows::StatementQuery>> showBankFilterSheet(QWidget* context, bank_rows::StatementQuery current);

// The sort choices as the sheet lists them.
QString bankSortLabel(bank_rows::StatementSort sort);

} // namespace tv
