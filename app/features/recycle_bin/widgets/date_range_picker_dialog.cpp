#include "date_range_picker_dialog.h"

#include "core/utils/bidi_text.h"
#include "core/widgets/kit_theme.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtGui/QTextCharFormat>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLabel>

#include <memory>

namespace tv {

DateRangePickerDialog::DateRangePickerDialog(RecycleBinDays initial, QDate first, QDate last, QWidget* parent)
    : AppDialog(translate(QStringLiteral("Select Date Range")), parent)
{
    setObjectName("dateRangePicker");
    setTitleIcon(IconKind::calendar);
    // A stored range may reach past the days that can be chosen now.
    m_start = std::clamp(initial.first, first, last);
    m_end = std::clamp(std::max(initial.first, initial.last), first, last);

    m_rangeText = new QLabel(panel());
    m_rangeText->setObjectName("dateRangeText");
    m_rangeText->setProperty("tvText", "bodyLarge");
    m_rangeText->setWordWrap(true);
    // At the reading edge whatever the direction the dates' own letters give the text.
    m_rangeText->setAlignment((isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    contentLayout()->addWidget(m_rangeText);
    auto* hint = new QLabel(translate(QStringLiteral("Tap the first day, then the last.")), panel());
    hint->setObjectName("dateRangeHint");
    hint->setProperty("tvText", "bodyMedium");
    hint->setWordWrap(true);
    contentLayout()->addWidget(hint);

    m_calendar = new QCalendarWidget(panel());
    m_calendar->setObjectName("dateRangeCalendar");
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(*m_end);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    contentLayout()->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateRangePickerDialog::pickDay);

    KitButton* cancel = addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    cancel->setObjectName("dateRangeCancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_apply = addAction(translate(QStringLiteral("Apply")), ButtonKind::filled);
    m_apply->setObjectName("dateRangeApply");
    connect(m_apply, &QPushButton::clicked, this, &QDialog::accept);
    showRange();
    KitTheme::follow(this, [this] { showRange(); });
}

void DateRangePickerDialog::pickDay(QDate day)
{
    if (!day.isValid() || day < m_calendar->minimumDate() || day > m_calendar->maximumDate())
        return;
    if (m_end || day < m_start) {
        m_start = day;
        m_end.reset();
    } else {
        m_end = day;
    }
    showRange();
}

RecycleBinDays DateRangePickerDialog::range() const
{
    return {m_start, m_end.value_or(m_start)};
}

void DateRangePickerDialog::showRange()
{
    const RecycleBinDays days = range();
    const QLocale locale;
    const QString format = QStringLiteral("dd MMM yyyy");
    const QString first = locale.toString(days.first, format);
    m_rangeText->setText(inReadingOrder(days.first == days.last ? first : first + QStringLiteral(" - ") + locale.toString(days.last, format)));
    const ThemeColors& c = KitTheme::colors();
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat inside;
    QColor tint = c.primary;
    tint.setAlphaF(0.22);
    inside.setBackground(tint);
    QTextCharFormat end;
    end.setBackground(c.primary);
    end.setForeground(c.onPrimary);
    for (QDate d = days.first; d <= days.last; d = d.addDays(1))
        m_calendar->setDateTextFormat(d, d == days.first || d == days.last ? end : inside);
}

QString inReadingOrder(const QString& dates)
{
    if (bidi_text::readingDirection(dates, Qt::LeftToRight) != Qt::RightToLeft)
        return dates;
    constexpr QChar kRightToLeftIsolate{0x2067};
    return kRightToLeftIsolate + dates + bidi_text::kPopDirectionalIsolate;
}

QCoro::Task<std::optional<RecycleBinDays>> pickDateRange(QWidget* context, RecycleBinDays initial, QDate first, QDate last)
{
    QPointer<DateRangePickerDialog> dialog = new DateRangePickerDialog(initial, first, last, context);
    auto picked = std::make_shared<std::optional<RecycleBinDays>>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [picked, d = dialog.data()] { *picked = d->range(); });
    auto answer = openAndAwaitAccepted(QPointer<AppDialog>(dialog.data()));
    const bool accepted = co_await std::move(answer);
    if (!accepted)
        co_return std::nullopt;
    co_return *picked;
}

} // namespace tv

#include "moc_date_range_picker_dialog.cpp"
