#pragma once
#include "core/widgets/app_dialog.h"
#include "features/recycle_bin/models/recycle_bin_filter.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>

#include <optional>

class QCalendarWidget;
class QLabel;

namespace tv {

// A range of days chosen on one calendar: the first tap starts the range, the next ends it (or
// starts it earlier); a range of one tap is that single day. Days outside first..last cannot be
// chosen.
class DateRangePickerDialog : public AppDialog {
    Q_OBJECT
public:
    DateRangePickerDialog(RecycleBinDays initial, QDate first, QDate last, QWidget* parent = nullptr);

    // What a tap on the day does.
    void pickDay(QDate day);
    // The range as it stands; a range begun but not ended is its first day alone.
    RecycleBinDays range() const;

    QCalendarWidget* calendar() const { return m_calendar; }
    QLabel* rangeText() const { return m_rangeText; }
    KitButton* applyButton() const { return m_apply; }

private:
    void showRange();

    QDate m_start;
    std::optional<QDate> m_end;
    QCalendarWidget* m_calendar;
    QLabel* m_rangeText;
    KitButton* m_apply;
};

// Dates as text: with Urdu month names the whole text reads right to left, so in "08 جنوری -
// 15 جنوری" the first day stands where an Urdu reader begins and each date keeps its order.
QString inReadingOrder(const QString& dates);

// Opens the picker over the context's window; answers the applied range, or nothing when it was
// turned down.
QCoro::Task<std::optional<RecycleBinDays>> pickDateRange(QWidget* context, RecycleBinDays initial, QDate first, QDate last);

} // namespace tv
