#include "staff_detail_screen.h"

namespace tv {

void registerStaffDetailPage() {}

} // namespace tv
