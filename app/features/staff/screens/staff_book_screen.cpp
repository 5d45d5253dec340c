#include "staff_book_screen.h"

namespace tv {

void registerStaffBookPage() {}

} // namespace tv
