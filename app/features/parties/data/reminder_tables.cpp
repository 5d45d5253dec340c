/*
 * Adds the reminders table's description to TableSpecs: local rows are pushed as inserts, and
 * pulls run from the latest due_date backwards.
 */
#include "reminder_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerReminderTables()
{
    TableSpec reminders;
    reminders.name = QStringLiteral("reminders");
    reminders.push = PushKind::insert;
    reminders.pulled = true;
    reminders.pullOrderColumn = QStringLiteral("due_date");
    reminders.pullAscending = false;
    TableSpecs::add(reminders);
}

} // namespace tv
