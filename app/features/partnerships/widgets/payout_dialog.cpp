#include "payout_dialog.h"

#include "features/partnerships/screens/partnership_workspace.h"

namespace tv {

QCoro::Task<> openRecordPayoutDialog(PartnershipWorkspace& workspace, PartnershipModel partnership)
{
    Q_UNUSED(workspace);
    Q_UNUSED(partnership);
    co_return;
}

} // namespace tv
