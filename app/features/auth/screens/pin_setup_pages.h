#pragma once

namespace tv {

// Adds the PIN setup page to the page registry.
void registerPinSetupPages();

} // namespace tv
