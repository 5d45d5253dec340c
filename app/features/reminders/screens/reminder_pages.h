#pragma once

namespace tv {

// The reminders list's page.
void registerReminderPages();

} // namespace tv
