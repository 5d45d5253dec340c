#include "voucher_reports_screen.h"

namespace tv {

void registerVoucherReportsPage() {}

} // namespace tv
