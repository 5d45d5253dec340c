#pragma once
// Bills the authority has not answered yet ("pending upload"): kept on this PC, posted again with
// back-off, in order, until accepted or definitely refused; the outcome goes onto the stored bill.
#include "features/tax_authority/services/fbr_api_service.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>

namespace tv {

class FbrSubmissionQueue : public QObject {
    Q_OBJECT
public:
    static FbrSubmissionQueue& instance();
    QCoro::Task<> enqueue(FbrInvoiceRequest invoice);
    // Bills of the active business still waiting.
    int pendingCount() const;
    // One pass over what is due now.
    QCoro::Task<> drainNow();

signals:
    void pendingChanged();
};

} // namespace tv
