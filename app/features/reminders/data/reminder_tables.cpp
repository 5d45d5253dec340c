#include "reminder_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerReminderTables()
{
    TableSpec reminders = TableSpec::pulledTable(QStringLiteral("reminders"), PushKind::insert, QStringLiteral("due_date"));
    TableSpecs::add(reminders);
}

} // namespace tv
