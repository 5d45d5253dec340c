#pragma once
// The payment reminders of the active business, ordered by due date, a new one first until the
// next load. Creating one and changing its status go through the record store: the local row
// with its queued change in one transaction, the list after it; the backend gets them only
// through the sync queue. Any device may create reminders and change their status.
#include "core/providers/record_store.h"
#include "features/reminders/models/reminder_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>

#include <optional>

namespace tv {

class ProviderScope;

// What the create sheet gives: each text already trimmed, none when blank.
struct ReminderDraft {
    std::optional<Money> amount{};
    // "whatsapp", "sms" or "both".
    QString channel = QStringLiteral("whatsapp");
    QDateTime dueDate{};
    std::optional<QString> message{};
    std::optional<QString> phoneNumber{};
};

class ReminderNotifier : public RecordStore<ReminderModel> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("reminders");
    static inline const QString kNotSaved = QStringLiteral("The reminder could not be saved on this PC. Please try again.");
    static inline const QString kNotFound = QStringLiteral("This reminder no longer exists.");
    // What a reminder made on the reminders list names as its party.
    static inline const QString kGeneralEntity = QStringLiteral("general");
    static inline const QString kGeneralName = QStringLiteral("Customer");

    // Starts a load without waiting for it.
    explicit ReminderNotifier(AppContext& context, QObject* parent = nullptr);

    // Never fails to its caller; always ends with a list, possibly empty.
    QCoro::Task<> loadReminders() { return load(); }

    // Each false comes with its reason in lastError().
    QCoro::Task<bool> createReminder(ReminderDraft draft);
    QCoro::Task<bool> updateStatus(QString id, QString status);

    std::optional<ReminderModel> reminder(const QString& id) const { return record(id); }
};

// Made on first use and kept for the application's life, joined to the app reset.
ReminderNotifier& remindersProvider(ProviderScope& scope);
ReminderNotifier& remindersProvider();

} // namespace tv
