#pragma once
// "Create Partnership": the new partnership's name, business name and its two sharing methods.
// Made, it is the one the workspace shows.
#include <QCoro/QCoroTask>

namespace tv {

class PartnershipDialog;
class PartnershipWorkspace;

// The dialog over the workspace's page, not yet open.
PartnershipDialog* makeCreatePartnershipDialog(PartnershipWorkspace& workspace);
// Opens it and waits until it closes; true when a partnership was made.
QCoro::Task<bool> openCreatePartnershipDialog(PartnershipWorkspace& workspace);

} // namespace tv
