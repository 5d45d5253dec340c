#pragma once

namespace tv {

// The point of sale's documents in the cloud mirror: held bills and shifts (pulled by a
// business's full refresh), the invoices' cashier details, and the notice of changed invoices.
void registerPosMirrorDomains();

} // namespace tv
