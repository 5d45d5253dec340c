#pragma once

namespace tv {

// The synced tables of the parties feature: the payment reminders sent to customers and suppliers.
void registerReminderTables();

} // namespace tv
