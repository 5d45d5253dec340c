#pragma once
#include "core/widgets/bottom_sheet.h"
#include "features/reports/models/report_date_range.h"

#include <QCoro/QCoroTask>

#include <optional>

class QCalendarWidget;
class QFrame;
class QLabel;

namespace tv {

class AppDialog;
class KitButton;

// Lets the user choose the period of a report before it is built: quick presets, a From and a To
// day, and one button that answers the range. It keeps nothing between openings.
class ReportDateRangeSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit ReportDateRangeSheet(ReportDateRange initial, QWidget* parent = nullptr);

    // The range as it stands, before applying.
    const ReportDateRange& range() const { return m_range; }
    // Once applied: start unchanged, end at 23:59:59 of its day. Nothing while open or dismissed.
    const std::optional<ReportDateRange>& answer() const { return m_answer; }

    KitButton* presetChip(ReportDatePreset preset) const;
    QFrame* fromTile() const { return m_fromTile; }
    QFrame* toTile() const { return m_toTile; }
    QLabel* fromText() const { return m_fromText; }
    QLabel* toText() const { return m_toText; }
    KitButton* applyButton() const { return m_apply; }
    // The date picker while one is open, else null.
    AppDialog* picker() const { return m_picker; }
    QCalendarWidget* pickerCalendar() const { return m_calendar; }

    // Opens the date picker on one tile; a picked day replaces that end of the range.
    void pickDate(bool from);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* dateTile(const QString& label, QLabel*& text);
    void setRange(const ReportDateRange& range);
    void apply();

    ReportDateRange m_range;
    std::optional<ReportDateRange> m_answer;
    QList<KitButton*> m_chips;
    QFrame* m_fromTile;
    QFrame* m_toTile;
    QLabel* m_fromText = nullptr;
    QLabel* m_toText = nullptr;
    KitButton* m_apply;
    AppDialog* m_picker = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

// Opens the sheet over the context's window with the last 30 × 24 hours up to now; answers the
// applied range, or nothing when the sheet is dismissed.
QCoro::Task<std::optional<ReportDateRange>> showReportDateRangePicker(QWidget* context);

} // namespace tv
