/*
 * Registers the reminders table as pulled by due_date and pushed as inserts; later table lookups
 * rely on it.
 */
#include "reminder_tables.h"

#include "core/offline/table_description.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerReminderTables()
{
    TableSpec reminders = TableSpec::pulledTable(QStringLiteral("reminders"), PushKind::insert, QStringLiteral("due_date"));
    TableSpecs::add(reminders);
}

} // namespace tv
