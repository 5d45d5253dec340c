#include "voucher_list_screen.h"

namespace tv {

void registerVoucherListPage() {}

} // namespace tv
