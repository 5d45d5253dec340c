#pragma once

namespace tv {

// Adds the e-mail code, local SMS code and account-blocked pages to the page registry.
void registerVerificationPages();

} // namespace tv
