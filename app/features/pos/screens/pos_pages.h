#pragma once

namespace tv {

// "POSBillingScreen", the billing counter of "/pos".
void registerPosPages();

} // namespace tv
