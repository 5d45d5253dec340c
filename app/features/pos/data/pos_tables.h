#pragma once

namespace tv {

// The synced tables of the point of sale. The pull takes them at two points of its order, so
// they register in two steps.
// The invoices with their lines, and the tax authority's settings of the till.
void registerInvoiceTables();
// The counter's held bills and shifts.
void registerPosSessionTables();

} // namespace tv
