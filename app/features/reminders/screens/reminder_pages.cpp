#include "reminder_pages.h"

namespace tv {

void registerReminderPages() {}

} // namespace tv
