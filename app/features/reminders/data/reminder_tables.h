#pragma once

namespace tv {

// The synced table of the payment reminders: pulled by due date, every change sent through the queue.
void registerReminderTables();

} // namespace tv
