/*
 * Draws one month as a grid of day buttons under a row of weekday names and reports a click with
 * the full date. rowsOf and dayAt hold the calendar arithmetic and depend on nothing but their
 * arguments; show walks the cells they describe and rebuilds the whole grid on each call. No month
 * or marks are stored, so a changed mark appears only after show is called again.
 */
#include "staff_detail_calendar.h"

#include "core/widgets/kit_theme.h"
#include "features/staff/services/staff_payroll_calculator.h"
#include "features/staff/widgets/staff_status_meta.h"
#include "l10n/translate.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {

StaffDetailCalendar::StaffDetailCalendar(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("staffDetailCalendar"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(4);
}

// Blank cells before the 1st plus the days, divided by 7 and rounded up; adding 6 does the
// rounding. September 2024 starts on a Sunday (7) and has 30 days: (7 + 30 - 1 + 6) / 7 = 6 rows.
// February 2021 starts on a Monday with 28 days: 34 / 7 gives 4.
int StaffDetailCalendar::rowsOf(int year, int month)
{
    const QDate first(year, month, 1);
    return (first.dayOfWeek() + first.daysInMonth() - 1 + 6) / 7;
}

// Counts cells from the top left and subtracts the blanks before the 1st. For September 2024, row
// 0 column 6 gives 6 - 6 + 1 = 1, and row 5 column 0 gives 35 - 6 + 1 = 30; the next cell would be
// 31, past the month's end, so it returns 0.
int StaffDetailCalendar::dayAt(int year, int month, int row, int column)
{
    const QDate first(year, month, 1);
    const int day = 7 * row + column - (first.dayOfWeek() - 1) + 1;
    return day < 1 || day > first.daysInMonth() ? 0 : day;
}

// Hides QWidget's show() by name; this one fills the grid and does not change the widget's
// visibility.
void StaffDetailCalendar::show(int year, int month, const QHash<QString, QString>& marks, bool dark)
{
    // takeAt hands over the layout item but not its widget, so both are deleted; otherwise the old
    // cells would stay behind as children.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const ThemeColors& colors = KitTheme::colors();
    static const char* const weekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int c = 0; c < 7; ++c) {
        auto* head = new QLabel(translate(QString::fromLatin1(weekdays[c])), this);
        head->setAlignment(Qt::AlignCenter);
        head->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 700; color: %1;").arg(colors.bodyMedium.name()));
        m_grid->addWidget(head, 0, c);
    }
    const int rows = rowsOf(year, month);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 7; ++c) {
            const int day = dayAt(year, month, r, c);
            if (day == 0) {
                // Has the same minimum size as a day cell, so the blanks take up their place in
                // the grid.
                auto* gap = new QWidget(this);
                gap->setObjectName(QStringLiteral("staffDetailCalendarGap"));
                gap->setMinimumSize(36, 44);
                m_grid->addWidget(gap, r + 1, c);
                continue;
            }
            const QDate date(year, month, day);
            const QString key = StaffPayrollCalculator::formatDateKey(date);
            // Keeps a day without an entry apart from one stored with an empty code; value() alone
            // would return an empty string for both.
            const std::optional<QString> code = marks.contains(key) ? std::optional<QString>(marks.value(key)) : std::nullopt;
            const StaffStatusMeta meta = StaffStatusMeta::fromStatus(code, dark);
            auto* cell = new QToolButton(this);
            cell->setObjectName(QStringLiteral("staffDetailDay_%1").arg(day));
            cell->setProperty("letter", meta.letter);
            cell->setText(QString::number(day) + u'\n' + meta.letter);
            cell->setToolTip(translate(meta.label));
            cell->setMinimumSize(36, 44);
            cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            cell->setCursor(Qt::PointingHandCursor);
            if (meta.status)
                cell->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1.4px solid %2; border-radius: 8px; color: %2;"
                                                   " font-size: 12px; font-weight: 700; }")
                                        .arg(KitTheme::rgba(meta.color, 0.16), meta.color.name()));
            else
                cell->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 8px; color: %3;"
                                                   " font-size: 12px; }")
                                        .arg(colors.fieldFill.name(), colors.fieldBorder.name(), QColor(0x94A3B8).name()));
            // The date is captured by value, so each button carries its own day after this call
            // has returned.
            connect(cell, &QToolButton::clicked, this, [this, date] { emit dayClicked(date); });
            m_grid->addWidget(cell, r + 1, c);
        }
    }
    // Equal stretch gives the seven columns the same share of the spare width.
    for (int c = 0; c < 7; ++c)
        m_grid->setColumnStretch(c, 1);
}

} // namespace tv

#include "moc_staff_detail_calendar.cpp"
