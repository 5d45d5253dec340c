#pragma once
// What a reminder sends and where: its text (the shop's own message, else the standard one) and
// the phone it goes to (its own number, else the number of the customer it names).
#include "features/reminders/models/reminder_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

struct CustomerModel;

class ReminderMessage {
public:
    // The message trimmed, or the standard text: "Dear <name>,", the reminder line, "Pending Due:
    // *<symbol> 1,500*" when there is an amount, and the closing lines.
    static QString text(const ReminderModel& reminder, const QString& currencySymbol);
    // The digits of its own number; else the digits of the customer whose id it names; else empty.
    static QString phone(const ReminderModel& reminder, const QList<CustomerModel>& customers);
};

} // namespace tv
