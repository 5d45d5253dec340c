#pragma once

namespace tv {

// The POS pages: the billing counter ("/pos"), the checkout ("/cart_checkout"), the new sale bill
// ("/create_new_bill") and the POS settings ("/pos-settings"); the bill book and the settings
// pages, until their modules come, lead to the new sale bill and the POS settings.
void registerPosPages();

} // namespace tv
