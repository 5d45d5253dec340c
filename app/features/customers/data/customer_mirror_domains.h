#pragma once

namespace tv {

// The customers feature's documents in the cloud mirror: the installment plans and their
// payments in full.
void registerCustomerMirrorDomains();

} // namespace tv
