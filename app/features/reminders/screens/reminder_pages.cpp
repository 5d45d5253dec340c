/*
 * Registers the reminders feature's single page by calling its screen's own function.
 */
#include "reminder_pages.h"

#include "core/utils/start_only.h"
#include "features/reminders/screens/reminders_screen.h"

namespace tv {

TV_START_ONLY void registerReminderPages()
{
    registerRemindersPage();
}

} // namespace tv
