#pragma once
// The row of voucher type chips with its two arrows, shared by the register (where it filters,
// led by "All Vouchers") and the entry form (where it picks the voucher's type). Each chip shows
// the type's icon and badge label in the type colour, filled when selected; the arrows slide the
// row by a fixed step.
#include "features/vouchers/models/voucher_type.h"

#include <QtWidgets/QWidget>

#include <optional>

class QAbstractButton;
class QPropertyAnimation;
class QScrollArea;
class QScrollBar;
class QToolButton;

namespace tv {

class ChipScrollTrack;

// The type's short label ("Opening Bal") and its badge label ("Opening Bal (OBV)") in the
// chosen language; the code stays as printed on the voucher.
QString voucherTypeShortText(VoucherType type);
QString voucherTypeBadgeText(VoucherType type);

class VoucherTypeChipRow : public QWidget {
    Q_OBJECT
public:
    // How far one press of an arrow moves the row, and how long the move takes.
    static constexpr int kSlideStep = 280;
    static constexpr int kSlideMs = 300;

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

    // The chip of a type, or of "All Vouchers" for none (filter mode only).
    QAbstractButton* chip(std::optional<VoucherType> type) const;
    QToolButton* previousArrow() const { return m_previous; }
    QToolButton* nextArrow() const { return m_next; }
    // The row's scroll position and its end, in pixels from the reading start.
    QScrollBar* rowScrollBar() const;
    // Where a slide is heading (the position itself once it ended).
    int slideTarget() const;

signals:
    // The type tapped (none for "All Vouchers"); in filter mode, none also when the selected chip
    // is tapped again.
    void tapped(std::optional<VoucherType> type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void tap(std::optional<VoucherType> type);
    void restyle();
    void retext();

    Mode m_mode;
    std::optional<VoucherType> m_selected;
    QScrollArea* m_scroll = nullptr;
    ChipScrollTrack* m_track = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_all = nullptr;
    QList<QToolButton*> m_chips;
    QPropertyAnimation* m_slide = nullptr;
};

} // namespace tv
