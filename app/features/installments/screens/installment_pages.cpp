/*
 * Registers the installments ledger page, handing the work to registerInstallmentsPage().
 */
#include "installment_pages.h"

#include "core/utils/start_only.h"
#include "features/installments/screens/installments_screen.h"

namespace tv {

TV_START_ONLY void registerInstallmentPages()
{
    registerInstallmentsPage();
}

} // namespace tv
