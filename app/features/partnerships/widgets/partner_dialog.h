#pragma once
// "Add Partner": a new partner of the partnership with its opening capital and agreed share,
// optionally copied from one of the business's customers or suppliers.
#include "features/partnerships/models/partnership_model.h"

#include <QCoro/QCoroTask>

namespace tv {

class PartnershipWorkspace;

// Opens the dialog over the workspace for the partnership; done when it closed. The workspace is
// used after an await only while its page is still there.
QCoro::Task<> openAddPartnerDialog(PartnershipWorkspace& workspace, PartnershipModel partnership);

} // namespace tv
