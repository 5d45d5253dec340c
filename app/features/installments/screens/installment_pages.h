#pragma once

namespace tv {

// The installments ledger's page.
void registerInstallmentPages();

} // namespace tv
