#include "installment_pages.h"

#include "features/installments/screens/installments_screen.h"

namespace tv {

void registerInstallmentPages()
{
    registerInstallmentsPage();
}

} // namespace tv
