#pragma once
// "Distribute Profit to Partners": how a calculation's profit, or its loss, falls to the active
// partners, and its posting.
#include "features/partnerships/models/partnership_model.h"
#include "features/partnerships/models/profit_calculation_model.h"

#include <QCoro/QCoroTask>

namespace tv {

class PartnershipWorkspace;

// Opens the dialog over the workspace for one calculation; done when it closed. The workspace is
// used after an await only while its page is still there.
QCoro::Task<> openDistributeProfitDialog(PartnershipWorkspace& workspace, PartnershipModel partnership, ProfitCalculationModel calculation);

} // namespace tv
