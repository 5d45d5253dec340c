/*
 * Lets the user edit the date range and order of a ledger query in a bottom sheet. The controls
 * write to m_working, and m_answer stays empty until one of the two closing buttons fills it.
 * Dates come from a calendar dialog opened on top of the sheet, one at a time.
 * showLedgerFilterSheet opens the sheet, waits for its finished signal, copies the answer out and
 * then disposes of the sheet.
 */
#include "ledger_filter_sheet.h"
#include "l10n/translate.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/text_label.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

constexpr LedgerSort kFilterSorts[] = {LedgerSort::newest, LedgerSort::oldest, LedgerSort::highest, LedgerSort::lowest};

QString filterDayText(const std::optional<QDate>& day, const QString& none)
{
    return day ? QLocale().toString(*day, QStringLiteral("dd MMM yyyy")) : none;
}

} // namespace

LedgerFilterSheet::LedgerFilterSheet(LedgerViewQuery current, QWidget* parent) : BottomSheet(parent), m_working(std::move(current))
{
    setObjectName("ledgerFilterSheet");
    QVBoxLayout* column = contentLayout();
    column->setSpacing(12);
    column->addWidget(textLabel(translate(QStringLiteral("Filter & Sort")), "title", panel()));
    column->addWidget(textLabel(translate(QStringLiteral("Date Range")), "bodyMedium", panel()));
    auto* dates = new QHBoxLayout;
    m_from = new KitButton(QString(), ButtonKind::outlined, IconKind::calendar, panel());
    m_from->setObjectName("ledgerFromDate");
    m_to = new KitButton(QString(), ButtonKind::outlined, IconKind::calendar, panel());
    m_to->setObjectName("ledgerToDate");
    dates->addWidget(m_from, 1);
    dates->addWidget(m_to, 1);
    column->addLayout(dates);
    connect(m_from, &QPushButton::clicked, this, [this] { pickDate(true); });
    connect(m_to, &QPushButton::clicked, this, [this] { pickDate(false); });

    column->addWidget(textLabel(translate(QStringLiteral("Sort By")), "bodyMedium", panel()));
    m_sort = new QComboBox(panel());
    m_sort->setObjectName("ledgerSort");
    // Each entry carries its sort value as item data, so reading the choice back does not depend
    // on the order of kFilterSorts.
    for (const LedgerSort sort : kFilterSorts)
        m_sort->addItem(translate(LedgerViewQuery::label(sort)), int(sort));
    m_sort->setCurrentIndex(m_sort->findData(int(m_working.sort)));
    // Connected after the box is filled and set: adding the first item makes it current, which
    // would already have overwritten m_working.sort. A query opened with highest would have turned
    // into newest before the line above could look it up.
    connect(m_sort, &QComboBox::currentIndexChanged, this, [this](int i) { m_working.sort = LedgerSort(m_sort->itemData(i).toInt()); });
    column->addWidget(m_sort);

    auto* actions = new QHBoxLayout;
    auto* reset = new KitButton(translate(QStringLiteral("Reset")), ButtonKind::text, panel());
    reset->setObjectName("ledgerFilterReset");
    reset->setStyleSheet(QStringLiteral("color: #EF4444;"));
    auto* apply = new KitButton(translate(QStringLiteral("Apply Filters")), ButtonKind::filled, panel());
    apply->setObjectName("ledgerFilterApply");
    actions->addWidget(reset);
    actions->addStretch(1);
    actions->addWidget(apply);
    column->addLayout(actions);
    // Starts from a default query and carries over the search text alone. Edits made in the sheet
    // are dropped, and the answer is set before accept() because closing wakes whoever waits for
    // it.
    connect(reset, &QPushButton::clicked, this, [this] {
        LedgerViewQuery cleared;
        cleared.search = m_working.search;
        m_answer = cleared;
        accept();
    });
    connect(apply, &QPushButton::clicked, this, [this] {
        m_answer = m_working;
        accept();
    });
    showDates();
}

// Must run after every change to the dates in m_working, since the buttons do not follow it by
// themselves. A date that is not set shows the button's caption instead.
void LedgerFilterSheet::showDates()
{
    m_from->setText(filterDayText(m_working.startDate, translate(QStringLiteral("From Date"))));
    m_to->setText(filterDayText(m_working.endDate, translate(QStringLiteral("To Date"))));
}

void LedgerFilterSheet::pickDate(bool start)
{
    // m_picker stays set until the dialog is destroyed, so a second press cannot stack another
    // picker or replace the calendar in use.
    if (m_picker)
        return;
    m_picker = new AppDialog(start ? translate(QStringLiteral("From Date")) : translate(QStringLiteral("To Date")), this);
    m_picker->setObjectName("ledgerDatePicker");
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    m_calendar = new QCalendarWidget(m_picker);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setMinimumWidth(300);
    m_calendar->setDateRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    const std::optional<QDate>& chosen = start ? m_working.startDate : m_working.endDate;
    // With no date chosen yet, today is preselected, so pressing OK straight away stores today.
    m_calendar->setSelectedDate(chosen.value_or(QDate::currentDate()));
    m_picker->contentLayout()->addWidget(m_calendar);
    connect(m_picker->addAction(translate(QStringLiteral("Cancel"))), &QPushButton::clicked, m_picker, &QDialog::reject);
    connect(m_picker->addAction(translate(QStringLiteral("OK")), ButtonKind::filled), &QPushButton::clicked, m_picker, &QDialog::accept);
    // A double click or Enter on a day counts as OK.
    connect(m_calendar, &QCalendarWidget::activated, m_picker, &QDialog::accept);
    // The calendar can still be read here: a dialog with WA_DeleteOnClose is deleted later from
    // the event loop, after accepted has been emitted.
    connect(m_picker, &QDialog::accepted, this, [this, start] {
        (start ? m_working.startDate : m_working.endDate) = m_calendar->selectedDate();
        showDates();
    });
    // The calendar is a child of the picker and goes with it, so both pointers are cleared
    // together. This also lets pickDate open the next picker.
    connect(m_picker, &QObject::destroyed, this, [this] {
        m_picker = nullptr;
        m_calendar = nullptr;
    });
    m_picker->open();
}

QCoro::Task<std::optional<LedgerViewQuery>> showLedgerFilterSheet(QWidget* context, LedgerViewQuery current)
{
    // context is the sheet's parent and may delete it during the wait, hence the QPointer. A sheet
    // that is gone afterwards counts as no answer.
    QPointer sheet = new LedgerFilterSheet(std::move(current), context);
    sheet->open();
    co_await qCoro(sheet.data(), &QDialog::finished);
    if (!sheet)
        co_return std::nullopt;
    const std::optional<LedgerViewQuery> answer = sheet->answer();
    // Deleted later, not at once, because this code may be running inside the sheet's own finished
    // signal. The answer was copied before.
    sheet->deleteLater();
    co_return answer;
}

} // namespace tv

#include "moc_ledger_filter_sheet.cpp"
