#include "fbr_submission_queue.h"

namespace tv {

FbrSubmissionQueue& FbrSubmissionQueue::instance()
{
    static auto* queue = new FbrSubmissionQueue;
    return *queue;
}

QCoro::Task<> FbrSubmissionQueue::enqueue(FbrInvoiceRequest) { co_return; }
int FbrSubmissionQueue::pendingCount() const { return 0; }
QCoro::Task<> FbrSubmissionQueue::drainNow() { co_return; }

} // namespace tv
