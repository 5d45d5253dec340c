/*
 * Collects a new reminder in a bottom sheet and hands it to the reminder store as a draft. The
 * phone, amount and message stay in their fields until saving, while the due date and the channel
 * live in members that the calendar and the channel boxes change. Saving reads all of them,
 * refuses a negative amount, and waits for the store's answer. The sheet closes on success and
 * stays open with the reason on failure. Both the calendar and the save outlast the click that
 * starts them, so each checks that the sheet still exists before touching it again.
 */
#include "reminder_create_sheet.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "features/reminders/state/reminder_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include <algorithm>

namespace tv {

namespace {

// Makes blank input count as not given: "  hello " becomes "hello", and a field of spaces gives no
// value.
std::optional<QString> givenText(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

ReminderCreateSheet::ReminderCreateSheet(QWidget* parent) : BottomSheet(parent)
{
    setObjectName("reminderCreateSheet");
    // Tomorrow at this time of day, until a day is picked.
    m_dueDate = Clock::instance().now().addSecs(24 * 60 * 60);
    QVBoxLayout* content = contentLayout();
    content->setSpacing(12);
    auto* title = new QLabel(translate(QStringLiteral("Add Reminder")), panel());
    title->setObjectName("reminderCreateTitle");
    title->setProperty("tvText", "title");
    content->addWidget(title);

    m_phone = new LabeledField({.label = translate(QStringLiteral("Phone Number")), .hint = translate(QStringLiteral("Phone Number")), .icon = IconKind::phone},
                               panel());
    m_phone->setObjectName("reminderCreatePhone");
    content->addWidget(m_phone);
    m_amount = new LabeledField(
        {.label = translate(QStringLiteral("Amount (optional)")), .hint = translate(QStringLiteral("Amount (optional)")), .icon = IconKind::payments}, panel());
    m_amount->setObjectName("reminderCreateAmount");
    content->addWidget(m_amount);
    m_message = new LabeledField(
        {.label = translate(QStringLiteral("Message")), .hint = translate(QStringLiteral("Message")), .icon = IconKind::message, .maxLines = 3}, panel());
    m_message->setObjectName("reminderCreateMessage");
    content->addWidget(m_message);

    m_due = new KitButton(QString(), ButtonKind::outlined, IconKind::calendar, panel());
    m_due->setObjectName("reminderCreateDue");
    m_due->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_due, &QPushButton::clicked, this, &ReminderCreateSheet::askDueDay);
    content->addWidget(m_due);

    auto* channels = new QWidget(panel());
    channels->setObjectName("reminderCreateChannels");
    auto* channelRow = new QHBoxLayout(channels);
    channelRow->setContentsMargins(0, 0, 0, 0);
    channelRow->setSpacing(8);
    for (const QString& code : kChannels) {
        // The channel's code in capitals; "SMS" reads the same in every language.
        KitButton* box = chipButton(translate(code.toUpper()), channels);
        box->setObjectName(QStringLiteral("reminderCreateChannel_") + code);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        channelRow->addWidget(box, 1);
        // The boxes are kept in the order of kChannels, since chooseChannel() finds the box to
        // tint by the channel's index there.
        m_channelButtons << box;
        connect(box, &QPushButton::clicked, this, [this, code] { chooseChannel(code); });
    }
    content->addWidget(channels);

    m_error = new QLabel(panel());
    m_error->setObjectName("reminderCreateError");
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::colors().error.name()));
    m_error->hide();
    content->addWidget(m_error);

    m_save = new KitButton(translate(QStringLiteral("Save Reminder")), ButtonKind::filled, panel());
    m_save->setObjectName("reminderCreateSave");
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    content->addWidget(m_save);

    // Run last, when the boxes and the due button exist: the first tints the box of the preset
    // channel, the second writes the preset day on the button.
    chooseChannel(m_channel);
    refreshDue();
}

// Returns at once while the sheet stays open. The sheet deletes itself when closed, so a caller
// that keeps the pointer needs a QPointer or must drop it by then.
ReminderCreateSheet* ReminderCreateSheet::open(QWidget* parent)
{
    auto* sheet = new ReminderCreateSheet(parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Named with its class because the static open() here hides the inherited one.
    sheet->QDialog::open();
    return sheet;
}

void ReminderCreateSheet::pickDueDay(const QDate& day)
{
    // An invalid day leaves the earlier choice in place. A valid one replaces the preset time of
    // day with midnight.
    if (day.isValid())
        m_dueDate = QDateTime(day, QTime(0, 0));
    refreshDue();
}

void ReminderCreateSheet::chooseChannel(const QString& channel)
{
    // A channel that is not in kChannels changes nothing, so the one chosen before stays chosen
    // and tinted.
    const qsizetype at = kChannels.indexOf(channel);
    if (at < 0)
        return;
    m_channel = channel;
    // The chosen box is tinted indigo with an indigo border and label; the others stay outlined.
    const QColor indigo(0x5F, 0x5A, 0xF6);
    const QString chosen = QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %2; font-weight: bold; }")
                               .arg(KitTheme::rgba(indigo, 0.12), indigo.name());
    for (qsizetype i = 0; i < m_channelButtons.size(); ++i) {
        KitButton* box = m_channelButtons[i];
        const QString look = i == at ? chosen : QString();
        // Setting a style sheet makes Qt style the widget afresh, so a box whose look stays the
        // same is left alone.
        if (box->styleSheet() != look)
            box->setStyleSheet(look);
    }
}

void ReminderCreateSheet::refreshDue()
{
    // The day is filled in after translating, so each language can place %1 where its wording
    // needs it.
    m_due->setText(translate(QStringLiteral("Due: %1")).arg(shownDate(localeProvider().state(), m_dueDate.date(), QStringLiteral("dd MMM yyyy"))));
}

void ReminderCreateSheet::askDueDay()
{
    const QDate first = Clock::instance().now().date();
    // The calendar opens on the chosen day, moved to today if that day has passed: with 10 March
    // chosen and today the 12th, it opens on the 12th. std::clamp needs its upper bound not below
    // the lower, which the max ensures even once today is later than kLastPickable.
    const QDate initial = std::clamp(m_dueDate.date(), first, std::max(first, kLastPickable));
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Select date")), window());
    dialog->setObjectName("reminderDueDatePicker");
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("CANCEL")));
    KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // The lambda captures nothing and gets all it needs as parameters, because a coroutine keeps
    // copies of its parameters but not of captures, which would die with the temporary lambda at
    // the end of this statement.
    startDetached([](QPointer<ReminderCreateSheet> self, QPointer<AppDialog> dialog, QDate initial, QDate first) -> QCoro::Task<> {
        // Named, not a temporary of the co_await.
        QCoro::Task<std::optional<QDate>> picking =
            pickDayIn(dialog, QStringLiteral("reminderDueCalendar"), initial, first, std::max(first, ReminderCreateSheet::kLastPickable));
        const std::optional<QDate> day = co_await std::move(picking);
        // The sheet may have been closed while the calendar was open, and a calendar left without
        // a day gives none; in both cases nothing is changed.
        if (self && day)
            self->pickDueDay(*day);
    }(QPointer<ReminderCreateSheet>(this), dialog, initial, first));
}

QCoro::Task<> ReminderCreateSheet::save()
{
    // A second click while the first save is still waiting would otherwise create the reminder
    // twice.
    if (m_save->isBusy())
        co_return;
    QPointer<ReminderCreateSheet> self(this);
    m_error->hide();
    // A typed amount that is no plain number (a grouping comma) is left out, never guessed; one
    // below zero is no amount owed, and the sheet says so before anything is stored.
    const std::optional<QString> amountText = givenText(m_amount->text());
    const std::optional<Money> amount = amountText ? Money::fromText(*amountText) : std::nullopt;
    if (amount && amount->isNegative()) {
        m_error->setText(translate(QStringLiteral("The amount cannot be negative.")));
        m_error->show();
        co_return;
    }
    // Set only once the input has passed, so the early return above leaves the button ready for
    // another try.
    m_save->setBusy(true);
    ReminderDraft draft{.amount = amount,
                        .channel = m_channel,
                        .dueDate = m_dueDate,
                        .message = givenText(m_message->text()),
                        .phoneNumber = givenText(m_phone->text())};
    // The store is kept for the application's life, not the sheet's, so this reference still holds
    // after the await.
    ReminderNotifier& store = remindersProvider(AppContext::current().scope());
    QCoro::Task<bool> creating = store.createReminder(std::move(draft));
    const bool done = co_await creating;
    // The sheet can be closed and deleted during the await; from here on its members may be used
    // only if it still exists.
    if (!self)
        co_return;
    m_save->setBusy(false);
    if (!done) {
        // Nothing was stored: the sheet keeps what was typed and says why.
        m_error->setText(translate(store.lastError().value_or(ReminderNotifier::kNotSaved)));
        m_error->show();
        co_return;
    }
    // Listeners hear of the save while the sheet is still open; accept() then closes it, which
    // also deletes a sheet made by open().
    emit saved();
    accept();
}

} // namespace tv

#include "moc_reminder_create_sheet.cpp"
