/*
 * Shows a bottom sheet that takes an optional from day and to day and one of three report kinds.
 * The date boxes open a calendar dialog in a detached coroutine, whose answer comes back through
 * the setters, which store the day and relabel the boxes. Clicking an option card records the
 * choice and accepts the sheet at once, so there is no separate confirm step. The caller reads
 * choice() and range() after the sheet has finished and while it still exists; a sheet closed any
 * other way reports Choice::none.
 */
#include "party_pdf_settings_sheet.h"
#include "l10n/translate.h"

#include "core/utils/async.h"
#include "core/documents/report_theme.h"
#include "core/utils/clock.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/scaled_font.h"
#include "features/parties/services/party_statement_assembly.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

QString dayText(const std::optional<QDate>& day)
{
    return day ? formatReportDate(*day) : translate(QStringLiteral("Not Set"));
}

// The picked day, or nothing when the picker was left.
QCoro::Task<std::optional<QDate>> pickDay(QWidget* parent, QDate initial)
{
    // A QPointer, because the parent window can take the dialog down while the coroutine is
    // waiting.
    QPointer<AppDialog> dialog = new AppDialog(QString(), parent);
    dialog->setObjectName("partyReportDatePicker");
    auto* calendar = new QCalendarWidget(dialog->panel());
    calendar->setObjectName("partyReportCalendar");
    // The range is set before the selected day, so the calendar fits the initial day into it.
    calendar->setDateRange(PartyPdfSettingsSheet::earliestPickable(), PartyPdfSettingsSheet::latestPickable());
    calendar->setSelectedDate(initial);
    calendar->setGridVisible(false);
    dialog->contentLayout()->addWidget(calendar);
    QObject::connect(dialog->addAction(translate(QStringLiteral("CANCEL"))), &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled), &QPushButton::clicked, dialog, &QDialog::accept);
    // Activating a day (a double click or Enter) accepts it without a press on OK.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    auto finished = qCoro(dialog.data(), &QDialog::finished);
    dialog->open();
    calendar->setFocus();
    const int result = co_await std::move(finished);
    std::optional<QDate> day;
    // The calendar is a child of the dialog, so it is read only while the dialog still exists.
    // After CANCEL the day stays empty, which pick() takes as no change.
    if (dialog) {
        if (result == QDialog::Accepted)
            day = calendar->selectedDate();
        // The coroutine may resume from inside the dialog's own finished signal, so deletion is
        // left to the event loop.
        dialog->deleteLater();
    }
    co_return day;
}

} // namespace

PartyPdfSettingsSheet::PartyPdfSettingsSheet(QWidget* parent) : BottomSheet(parent)
{
    setObjectName("partyPdfSettingsSheet");
    QVBoxLayout* content = contentLayout();
    auto* title = new QLabel(translate(QStringLiteral("Download Report")), panel());
    QFont big = title->font();
    big.setBold(true);
    big = scaledFont(big, 1.3);
    title->setFont(big);
    content->addWidget(title);
    auto* line = new QLabel(translate(QStringLiteral("Choose the type of PDF report you want to generate.")), panel());
    line->setWordWrap(true);
    content->addWidget(line);
    content->addSpacing(6);
    auto* rangeTitle = new QLabel(translate(QStringLiteral("Date Range (Optional for Detailed Reports)")), panel());
    QFont bold = rangeTitle->font();
    bold.setBold(true);
    rangeTitle->setFont(bold);
    content->addWidget(rangeTitle);

    auto* boxes = new QHBoxLayout;
    // Both boxes start without text; refresh() at the end of the constructor fills them in.
    m_fromBox = new KitButton(QString(), ButtonKind::outlined, IconKind::calendar, panel());
    m_fromBox->setObjectName("partyReportFrom");
    m_toBox = new KitButton(QString(), ButtonKind::outlined, IconKind::calendar, panel());
    m_toBox->setObjectName("partyReportTo");
    boxes->addWidget(m_fromBox, 1);
    boxes->addWidget(m_toBox, 1);
    content->addLayout(boxes);
    connect(m_fromBox, &QPushButton::clicked, this, [this] { pick(true); });
    connect(m_toBox, &QPushButton::clicked, this, [this] { pick(false); });
    content->addSpacing(6);

    struct Option {
        IconKind icon;
        const char* title;
        const char* description;
        Choice choice;
    };
    const Option options[] = {
        {IconKind::receipt, "Basic Summary", "Just a list of names and balances.", Choice::basicSummary},
        {IconKind::people, "Detailed Report (All)", "Full transaction history for ALL parties.", Choice::detailedAll},
        {IconKind::check, "Detailed Report (Selected)", "Full transaction history for SPECIFIC parties.", Choice::detailedSelected},
    };
    for (const Option& o : options) {
        const QString text = translate(QString::fromLatin1(o.title)) + u'\n' + translate(QString::fromLatin1(o.description));
        auto* card = new KitButton(text, ButtonKind::outlined, o.icon, panel());
        // Choice::none is 0, so the cards are named partyReportOption1 to partyReportOption3.
        card->setObjectName(QStringLiteral("partyReportOption%1").arg(int(o.choice)));
        card->setMinimumHeight(58);
        card->setStyleSheet(QStringLiteral("text-align: left;"));
        content->addWidget(card);
        m_options.append(card);
        // Copied out because o refers into a local array that is gone once the constructor
        // returns.
        const Choice choice = o.choice;
        connect(card, &QPushButton::clicked, this, [this, choice] {
            // Stored before accept(), since whoever waits for finished reads choice() right
            // afterwards.
            m_choice = choice;
            accept();
        });
    }
    refresh();
}

// The two days are combined here on each call, against the current local time, so nothing derived
// from them has to be kept up to date.
std::optional<ReportDateRange> PartyPdfSettingsSheet::range() const
{
    return party_statement_assembly::chosenRange(m_from, m_to, Clock::instance().now().toLocalTime());
}

void PartyPdfSettingsSheet::setFromDate(const QDate& day)
{
    m_from = day;
    refresh();
}

void PartyPdfSettingsSheet::setToDate(const QDate& day)
{
    m_to = day;
    refresh();
}

void PartyPdfSettingsSheet::refresh()
{
    m_fromBox->setText(translate(QStringLiteral("From Date")) + u'\n' + dayText(m_from));
    m_toBox->setText(translate(QStringLiteral("To Date")) + u'\n' + dayText(m_to));
}

void PartyPdfSettingsSheet::pick(bool from)
{
    const std::optional<QDate> current = from ? m_from : m_to;
    // With no day picked yet, the calendar opens on today's local date.
    const QDate initial = current.value_or(Clock::instance().now().toLocalTime().date());
    QPointer<PartyPdfSettingsSheet> self(this);
    // The lambda captures nothing and takes its state as parameters: parameters are copied into
    // the coroutine frame, while captures would die with the temporary lambda at the first
    // suspension.
    startDetached([](QPointer<PartyPdfSettingsSheet> self, bool from, QDate initial) -> QCoro::Task<> {
        QCoro::Task<std::optional<QDate>> picking = pickDay(self->window(), initial);
        const std::optional<QDate> day = co_await std::move(picking);
        // The sheet may have closed while the calendar was up, and a cancelled calendar keeps the
        // day picked earlier.
        if (!self || !day)
            co_return;
        if (from)
            self->setFromDate(*day);
        else
            self->setToDate(*day);
    }(self, from, initial));
}

} // namespace tv

#include "moc_party_pdf_settings_sheet.cpp"
