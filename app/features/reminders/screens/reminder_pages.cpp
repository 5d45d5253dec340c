#include "reminder_pages.h"

#include "features/reminders/screens/reminders_screen.h"

namespace tv {

void registerReminderPages()
{
    registerRemindersPage();
}

} // namespace tv
