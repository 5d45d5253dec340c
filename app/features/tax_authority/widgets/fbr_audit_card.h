#pragma once
// One exchange with the authority on the audit tab: its outcome as a coloured badge, what was
// done, when, for which bill and where, and the start of the answer.
#include "features/tax_authority/models/fbr_audit_log_model.h"

#include <QtGui/QColor>
#include <QtWidgets/QFrame>

namespace tv {

class FbrAuditCard : public QFrame {
    Q_OBJECT
public:
    explicit FbrAuditCard(const FbrAuditLogModel& row, QWidget* parent = nullptr);
    // Green for an accepted or passed call, orange while waiting for upload, red for the rest.
    static QColor statusColour(const QString& status);
};

} // namespace tv
