#pragma once
// The body of the held-bills sheet: the parked baskets of the business as cards, following the
// held-bill store while the sheet is open.
#include "features/pos/models/pos_held_bill_model.h"

#include "core/widgets/bottom_sheet.h"

#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tv {

class HeldBillsSheet : public BottomSheet {
    Q_OBJECT
public:
    static constexpr double kHeightShare = 0.72;

    HeldBillsSheet(QString currencyPrefix, QWidget* parent = nullptr);

    // The held bill "Resume" was pressed on, once the sheet has closed.
    const std::optional<PosHeldBillModel>& chosen() const { return m_chosen; }

    // "Table 4", else "HOLD-093507", else "Held Bill".
    static QString titleOf(const PosHeldBillModel& bill);
    // "RETAIL" or "WHOLESALE" in the language.
    static QString tierOf(const PosHeldBillModel& bill);
    // The number of lines in the bill's items; 0 when they do not read as a list.
    static int lineCountOf(const PosHeldBillModel& bill);
    // "Walk-in • 3 items • 02:35 PM".
    static QString detailsOf(const PosHeldBillModel& bill);

protected:
    QRect panelGeometry(const QSize& overlay) const override;

private:
    void refresh();
    QWidget* cardOf(const PosHeldBillModel& bill);

    QString m_prefix;
    QLabel* m_title;
    QLabel* m_empty;
    QScrollArea* m_scroll;
    QWidget* m_cards;
    QVBoxLayout* m_cardColumn;
    std::optional<PosHeldBillModel> m_chosen;
};

} // namespace tv
