#include "profit_distribution_dialog.h"

#include "features/partnerships/screens/partnership_workspace.h"

namespace tv {

QCoro::Task<> openDistributeProfitDialog(PartnershipWorkspace& workspace, PartnershipModel partnership, ProfitCalculationModel calculation)
{
    Q_UNUSED(workspace);
    Q_UNUSED(partnership);
    Q_UNUSED(calculation);
    co_return;
}

} // namespace tv
