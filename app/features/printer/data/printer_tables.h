#pragma once

namespace tv {

// The synced tables of the printer feature. The pull takes them at two points of its order, so
// they register in two steps.
// The barcode labels' settings: what a printed label shows.
void registerBarcodeLabelTables();
// The counter's receipt and till settings.
void registerPrinterTables();

} // namespace tv
