#include "voucher_pages.h"

#include "core/utils/start_only.h"
#include "features/vouchers/screens/voucher_detail_screen.h"
#include "features/vouchers/screens/voucher_entry_screen.h"
#include "features/vouchers/screens/voucher_list_screen.h"
#include "features/vouchers/screens/voucher_reports_screen.h"

namespace tv {

TV_START_ONLY void registerVoucherPages()
{
    registerVoucherListPage();
    registerVoucherEntryPage();
    registerVoucherDetailPage();
    registerVoucherReportsPage();
}

} // namespace tv
