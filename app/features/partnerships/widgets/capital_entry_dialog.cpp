#include "capital_entry_dialog.h"

#include "features/partnerships/screens/partnership_workspace.h"

namespace tv {

QCoro::Task<> openRecordCapitalDialog(PartnershipWorkspace& workspace, PartnershipModel partnership)
{
    Q_UNUSED(workspace);
    Q_UNUSED(partnership);
    co_return;
}

} // namespace tv
