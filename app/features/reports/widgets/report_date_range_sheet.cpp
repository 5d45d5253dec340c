/*
 * Builds the sheet of preset chips, two day tiles and an apply button, and answers the chosen
 * period to an awaiting caller. Chips, date picker and constructor all pass their range through
 * setRange, which keeps m_range and the tile texts in step. A click on a tile reaches pickDate
 * through the event filter. The apply button stores m_answer and then closes the sheet; closed any
 * other way, m_answer stays empty, and showReportDateRangePicker passes that on as no range.
 */
#include "report_date_range_sheet.h"

#include "core/theme/app_theme.h"
#include "core/utils/clock.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextCharFormat>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

constexpr int kChipColumns = 3;

QLabel* iconLabel(IconKind kind, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(makeIcon(kind, AppTheme::darkTheme().colors.primary, size).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

} // namespace

// The texts here are fixed English, as in the report documents themselves.
ReportDateRangeSheet::ReportDateRangeSheet(ReportDateRange initial, QWidget* parent) : BottomSheet(parent), m_range(std::move(initial))
{
    setObjectName("reportDateRangeSheet");
    setAlwaysDark(true);
    auto* content = contentLayout();
    content->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(iconLabel(IconKind::pdf, 28, panel()));
    auto* title = textLabel(translate(QStringLiteral("Download PDF Report")), "title", panel());
    title->setObjectName("sheetTitle");
    header->addWidget(title, 1);
    content->addLayout(header);
    content->addWidget(textLabel(translate(QStringLiteral("Select date range for the report")), "bodyMedium", panel()));

    content->addSpacing(2);
    auto* caption = textLabel(translate(QStringLiteral("Quick Select")), "fieldLabel", panel());
    content->addWidget(caption);
    auto* chips = new QGridLayout;
    chips->setSpacing(8);
    // A chip reads the clock when clicked, not when built, so a sheet left open past midnight
    // still counts from the current day.
    for (ReportDatePreset preset : ReportDateRange::presets()) {
        auto* chip = chipButton(translate(ReportDateRange::presetLabel(preset)), panel());
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Taken before the append, so it is the new chip's own place: the fourth chip has index 3
        // and lands in row 3 / 3 = 1, column 3 % 3 = 0.
        const int index = int(m_chips.size());
        chips->addWidget(chip, index / kChipColumns, index % kChipColumns);
        m_chips.append(chip);
        // A preset sets both days at once; the sheet stays open for a look or a change.
        connect(chip, &QPushButton::clicked, this, [this, preset] { setRange(ReportDateRange::preset(preset, Clock::instance().now())); });
    }
    content->addLayout(chips);

    content->addSpacing(2);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    m_fromTile = dateTile(translate(QStringLiteral("From")), m_fromText);
    m_toTile = dateTile(translate(QStringLiteral("To")), m_toText);
    tiles->addWidget(m_fromTile, 1);
    tiles->addWidget(m_toTile, 1);
    content->addLayout(tiles);

    content->addSpacing(4);
    m_apply = new KitButton(translate(QStringLiteral("Generate && Download PDF")) /* "&&": a lone "&" would mark a shortcut */, ButtonKind::filled, IconKind::download, panel());
    m_apply->setObjectName("generateReportButton");
    m_apply->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    content->addWidget(m_apply);
    connect(m_apply, &QPushButton::clicked, this, &ReportDateRangeSheet::apply);

    // Writes the tile texts, so it has to follow both dateTile calls, which create the labels.
    setRange(m_range);
}

KitButton* ReportDateRangeSheet::presetChip(ReportDatePreset preset) const
{
    // m_chips was filled in the order of presets(), so a preset's place there is its chip's place
    // here; an unlisted preset gives null.
    const auto index = ReportDateRange::presets().indexOf(preset);
    return index < 0 ? nullptr : m_chips.value(index);
}

// Hands the still empty day label back through text for setRange to fill. A QFrame has no clicked
// signal, so the sheet filters the tile's events instead.
QFrame* ReportDateRangeSheet::dateTile(const QString& label, QLabel*& text)
{
    auto* tile = new QFrame(panel());
    tile->setProperty("tvRole", "tile");
    tile->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    row->addWidget(iconLabel(IconKind::calendar, 22, tile));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(textLabel(label, "bodyMedium", tile));
    text = textLabel(QString(), "bodyLarge", tile);
    lines->addWidget(text);
    row->addLayout(lines, 1);
    tile->installEventFilter(this);
    return tile;
}

bool ReportDateRangeSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release of the left button and consumes it; other events go on to the base
    // class.
    if ((watched == m_fromTile || watched == m_toTile) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pickDate(watched == m_fromTile);
        return true;
    }
    return BottomSheet::eventFilter(watched, event);
}

void ReportDateRangeSheet::setRange(const ReportDateRange& range)
{
    m_range = range;
    m_fromText->setText(ReportDateRange::formatDay(m_range.start));
    m_toText->setText(ReportDateRange::formatDay(m_range.end));
}

void ReportDateRangeSheet::pickDate(bool from)
{
    // One picker at a time: both tiles share m_picker and m_calendar, and a second dialog would
    // overwrite the first one's pointers.
    if (m_picker)
        return;
    const QDateTime now = Clock::instance().now();
    m_picker = new AppDialog(from ? translate(QStringLiteral("From")) : translate(QStringLiteral("To")), this);
    m_picker->setObjectName("reportDatePicker");
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    m_picker->setAlwaysDark(true);
    m_calendar = new QCalendarWidget(m_picker);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Weekends in the same colour as the other days; the theme's calendar look does the rest.
    QTextCharFormat weekend = m_calendar->weekdayTextFormat(Qt::Monday);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    QTextCharFormat header;
    header.setBackground(m_picker->panelColors().surface);
    header.setForeground(m_picker->panelColors().bodyMedium);
    m_calendar->setHeaderTextFormat(header);
    m_calendar->setMinimumWidth(300);
    // The limits go in before the selection, since the calendar holds a selected date within them.
    m_calendar->setMinimumDate(ReportDateRange::earliestPickable());
    m_calendar->setMaximumDate(ReportDateRange::latestPickable(now));
    m_calendar->setSelectedDate((from ? m_range.start : m_range.end).date());
    m_picker->contentLayout()->addWidget(m_calendar);
    connect(m_picker->addAction(translate(QStringLiteral("Cancel"))), &QPushButton::clicked, m_picker, &QDialog::reject);
    connect(m_picker->addAction(translate(QStringLiteral("OK")), ButtonKind::filled), &QPushButton::clicked, m_picker, &QDialog::accept);
    // Cancelling leaves the tile as it was.
    connect(m_picker, &QDialog::accepted, this, [this, from] {
        const QDate day = m_calendar->selectedDate();
        setRange(from ? m_range.withPickedStart(day) : m_range.withPickedEnd(day));
    });
    // The dialog deletes itself on closing and takes its child calendar along. Clearing both
    // pointers here keeps them from dangling and lets a tile open a picker again.
    connect(m_picker, &QObject::destroyed, this, [this] {
        m_picker = nullptr;
        m_calendar = nullptr;
    });
    // Returns at once; the outcome arrives through the connections above.
    m_picker->open();
}

void ReportDateRangeSheet::apply()
{
    // Set before accept(), which emits finished and so may resume the coroutine that reads
    // answer().
    m_answer = m_range.applied();
    accept();
}

QCoro::Task<std::optional<ReportDateRange>> showReportDateRangePicker(QWidget* context)
{
    QPointer sheet = new ReportDateRangeSheet(ReportDateRange::initial(Clock::instance().now()), context);
    sheet->open();
    co_await qCoro(sheet.data(), &QDialog::finished);
    // The sheet may have been destroyed during the wait, for instance along with its parent; that
    // counts as dismissed.
    if (!sheet)
        co_return std::nullopt;
    const std::optional<ReportDateRange> answer = sheet->answer();
    // Deleted later, not now, because this code may be running inside the sheet's own finished
    // signal. The answer has been copied out by then.
    sheet->deleteLater();
    co_return answer;
}

} // namespace tv

#include "moc_report_date_range_sheet.cpp"
