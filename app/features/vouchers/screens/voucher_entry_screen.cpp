#include "voucher_entry_screen.h"

namespace tv {

void registerVoucherEntryPage() {}

} // namespace tv
