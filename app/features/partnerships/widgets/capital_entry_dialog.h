#pragma once
// "Record Capital Transaction": a further investment or a withdrawal of one partner.
#include "features/partnerships/models/partnership_model.h"

#include <QCoro/QCoroTask>

namespace tv {

class PartnershipWorkspace;

// Opens the dialog over the workspace for the partnership; done when it closed. The workspace is
// used after an await only while its page is still there.
QCoro::Task<> openRecordCapitalDialog(PartnershipWorkspace& workspace, PartnershipModel partnership);

} // namespace tv
