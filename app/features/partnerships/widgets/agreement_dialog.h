#pragma once
// "Add Agreement Document": a deed's title, version and terms, saved as an approved agreement of
// the partnership shown, effective now.
#include "features/partnerships/models/agreement_document_model.h"
#include "features/partnerships/models/partnership_model.h"

#include <QCoro/QCoroTask>

namespace tv {

class PartnershipDialog;
class PartnershipWorkspace;

namespace agreement_dialog {

// The dialog, not opened: its inputs are fresh each time. A blank title is refused at the title;
// a failed save keeps the dialog open with the reason.
PartnershipDialog* make(PartnershipWorkspace& workspace, const PartnershipModel& partnership);
// The agreement the inputs describe, effective and created at now.
AgreementDocumentModel agreementFrom(const QString& partnershipId, const QString& title, const QString& version, const QString& terms,
                                     const QDateTime& now);

} // namespace agreement_dialog

// Opens the dialog over the workspace; true when an agreement was saved (the agreements and the
// audit rows are read again by then).
QCoro::Task<bool> openAddAgreementDialog(PartnershipWorkspace& workspace, PartnershipModel partnership);

} // namespace tv
