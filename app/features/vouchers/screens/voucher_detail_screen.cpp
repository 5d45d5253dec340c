#include "voucher_detail_screen.h"

namespace tv {

void registerVoucherDetailPage() {}

} // namespace tv
