/*
 * Turns the two changes made to reminders, adding one and setting a status, into row edits that
 * RecordStore carries out. Each method hands the store a small coroutine: one builds the whole new
 * row once the business is given to it, the other names just the column to change. Construction
 * already starts a load, so a status change can arrive before the list is filled and is then
 * checked against the stored row instead.
 */
#include "reminder_notifier.h"

#include "core/providers/provider_scope.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/text_values.h"

namespace tv {

namespace {

RecordTable reminderTable()
{
    return {.name = ReminderNotifier::kTable,
            .noun = QStringLiteral("reminder"),
            .orderBy = QStringLiteral("due_date"),
            .ascending = true,
            .newFirst = true,
            .asksRights = false,
            .notSaved = ReminderNotifier::kNotSaved};
}

} // namespace

ReminderNotifier::ReminderNotifier(AppContext& context, QObject* parent) : RecordStore(context, reminderTable(), parent)
{
    startDetached(loadReminders());
}

QCoro::Task<bool> ReminderNotifier::createReminder(ReminderDraft draft)
{
    MakeRow make = [draft = std::move(draft)](QString business) -> QCoro::Task<NewRow> {
        // The id, the general party and the pending status are set here, not taken from the draft;
        // an empty channel becomes "whatsapp".
        ReminderModel r{.id = newUuid(),
                        .businessId = business,
                        .entityId = kGeneralEntity,
                        .entityName = kGeneralName,
                        .dueDate = draft.dueDate,
                        .message = draft.message,
                        .amount = draft.amount,
                        .channel = draft.channel.isEmpty() ? QStringLiteral("whatsapp") : draft.channel,
                        .status = ReminderModel::kPending,
                        .phoneNumber = draft.phoneNumber,
                        .createdAt = Clock::instance().now()};
        // The model fills the row first, because the insert below has to replace its due_date: a
        // pick of 2030-03-05 17:40 is stored as "2030-03-05".
        QVariantMap row = r.toJson().toVariantMap();
        // The day alone: the reminder is due on a day, whatever the time it was picked at.
        row.insert(QStringLiteral("due_date"), r.dueDate.date().toString(Qt::ISODate));
        co_return NewRow{r.id, std::move(row)};
    };
    co_return co_await addRecord(std::move(make));
}

QCoro::Task<bool> ReminderNotifier::updateStatus(QString id, QString status)
{
    // Taken before the await, so that gone() can be asked after it and before setOutcome() touches
    // this object.
    const Guard guard = this->guard();
    if (!record(id)) {
        // Not listed (the list still loading, say): only a reminder this PC holds is changed.
        QCoro::Task<std::optional<QVariantMap>> reading = record_store_steps::stored(context(), table(), id);
        const std::optional<QVariantMap> stored = co_await reading;
        if (guard.gone())
            co_return false;
        if (!stored) {
            setOutcome(StoreOutcome::refused(kNotFound));
            co_return false;
        }
    }
    MakeChanges changes = [status](QString, std::optional<ReminderModel>) -> QCoro::Task<QVariantMap> {
        co_return QVariantMap{{QStringLiteral("status"), status}};
    };
    co_return co_await editRecord(std::move(id), std::move(changes));
}

ReminderNotifier& remindersProvider(ProviderScope& scope)
{
    return keptRecordStore<ReminderNotifier>(scope);
}

ReminderNotifier& remindersProvider()
{
    return remindersProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_reminder_notifier.cpp"
