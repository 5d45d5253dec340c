#include "add_staff_screen.h"

namespace tv {

void registerAddStaffPage() {}

} // namespace tv
