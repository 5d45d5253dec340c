#pragma once
// "Disburse Payout to Partner": a profit payout or a capital withdrawal within what the partner
// may be paid.
#include "features/partnerships/models/partnership_model.h"

#include <QCoro/QCoroTask>

namespace tv {

class PartnershipWorkspace;

// Opens the dialog over the workspace for the partnership; done when it closed. The workspace is
// used after an await only while its page is still there.
QCoro::Task<> openRecordPayoutDialog(PartnershipWorkspace& workspace, PartnershipModel partnership);

} // namespace tv
