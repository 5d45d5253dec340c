#pragma once
// "Profit & Loss Calculation": the month's profit from the books or typed by hand.
#include "features/partnerships/models/partnership_model.h"

#include <QCoro/QCoroTask>

namespace tv {

class PartnershipWorkspace;

// Opens the dialog over the workspace for the partnership; done when it closed. The workspace is
// used after an await only while its page is still there.
QCoro::Task<> openCalculateProfitDialog(PartnershipWorkspace& workspace, PartnershipModel partnership);

} // namespace tv
