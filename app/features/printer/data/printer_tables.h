#pragma once

namespace tv {

// The synced tables of the printer feature: the counter's receipt and till settings.
void registerPrinterTables();

} // namespace tv
