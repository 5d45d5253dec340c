#pragma once
// The row of voucher type chips with its two arrows, shared by the register (where it filters,
// led by "All Vouchers") and the entry form (where it picks the voucher's type). Each chip shows
// the type's icon and badge label in the type colour, filled when selected; the arrows slide the
// row by a fixed step.
#include "features/vouchers/models/voucher_type.h"

#include <QtWidgets/QWidget>

#include <optional>

namespace tv {

class VoucherTypeChipRow : public QWidget {
    Q_OBJECT
public:
    enum class Mode {
        // Sixteen chips and "All Vouchers" before them; tapping the selected chip clears the choice.
        filter,
        // Sixteen chips; a tap always picks its type, the selected one too.
        pick,
    };
    explicit VoucherTypeChipRow(Mode mode, QWidget* parent = nullptr);

    // None selects "All Vouchers" (filter mode) or no chip.
    void setSelected(std::optional<VoucherType> type);
    std::optional<VoucherType> selected() const { return m_selected; }
    // What the arrows do: slides the row one step back or forward, within its ends.
    void slide(bool forward);

signals:
    // The type tapped (none for "All Vouchers"); in filter mode, none also when the selected chip
    // is tapped again.
    void tapped(std::optional<VoucherType> type);

private:
    Mode m_mode;
    std::optional<VoucherType> m_selected;
};

} // namespace tv
