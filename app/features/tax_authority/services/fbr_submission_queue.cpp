#include "fbr_submission_queue.h"

#include "features/pos/state/invoice_notifier.h"
#include "features/tax_authority/services/fbr_invoice_body.h"
#include "features/tax_authority/state/fbr_settings_notifier.h"

#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <algorithm>

namespace tv {

namespace {
const QString kQueueError = QStringLiteral("FBR upload queue error: ");

bool queueIsWaiting(const InvoiceModel& bill)
{
    return bill.invoiceMode == InvoiceMode::fbr && bill.fbrStatus == FbrApiService::kPendingUpload;
}
} // namespace

FbrSubmissionQueue::FbrSubmissionQueue(AppContext& context) : m_context(context) {}

FbrSubmissionQueue::~FbrSubmissionQueue() = default;

FbrSubmissionQueue& FbrSubmissionQueue::instance()
{
    return AppContext::current().service<FbrSubmissionQueue>();
}

void FbrSubmissionQueue::setSettingsSource(SettingsSource source)
{
    m_settingsSource = std::move(source);
}

std::optional<FbrSettingsModel> FbrSubmissionQueue::settings() const
{
    if (m_settingsSource)
        return m_settingsSource();
    return fbrSettingsProvider().current();
}

void FbrSubmissionQueue::start()
{
    // Called while the pages are registered, before the books are open: the bills are read
    // once the start-up has had time to finish, or sooner when a bill is handed on.
    Clock::instance().schedule(kFirstWait, this, [this] {
        watch();
        startDetached(drainNow());
    });
}

void FbrSubmissionQueue::watch()
{
    if (!m_watchingConnection) {
        m_watchingConnection = true;
        connect(&m_context.service<ConnectivityService>(), &ConnectivityService::reconnected, this, [this] {
            // Back online: whatever waits is due at once.
            const QDateTime now = Clock::instance().now();
            for (Wait& w : m_waits)
                w.due = now;
            startDetached(drainNow());
        });
        // A profile that loads or gains its POS id lets the waiting bills go.
        if (!m_settingsSource)
            connect(&fbrSettingsProvider(), &Notifier::changed, this, [this] { startDetached(drainNow()); });
    }
    InvoiceNotifier& store = invoicesProvider(m_context.scope());
    if (m_store == &store)
        return;
    if (m_store)
        m_store->disconnect(this);
    m_store = &store;
    connect(&store, &Notifier::changed, this, &FbrSubmissionQueue::storedBillsChanged);
    recount();
}

QList<InvoiceModel> FbrSubmissionQueue::waitingBills() const
{
    QList<InvoiceModel> waiting;
    if (!m_store)
        return waiting;
    // The book lists the newest first; bills of the same moment keep the order they were stored in.
    const QList<InvoiceModel> book = m_store->allInvoices();
    for (auto it = book.crbegin(); it != book.crend(); ++it)
        if (queueIsWaiting(*it))
            waiting.append(*it);
    std::stable_sort(waiting.begin(), waiting.end(), [](const InvoiceModel& a, const InvoiceModel& b) { return a.createdAt < b.createdAt; });
    return waiting;
}

int FbrSubmissionQueue::pendingCount() const
{
    InvoiceNotifier* store = m_store ? m_store.data() : &invoicesProvider(m_context.scope());
    const QList<InvoiceModel> bills = store->allInvoices();
    return int(std::count_if(bills.begin(), bills.end(), queueIsWaiting));
}

void FbrSubmissionQueue::recount()
{
    const int count = pendingCount();
    if (count != m_lastCount) {
        m_lastCount = count;
        emit pendingChanged();
    }
}

void FbrSubmissionQueue::storedBillsChanged()
{
    recount();
    // A bill stored since the last pass that was never tried here goes out now.
    for (const InvoiceModel& bill : waitingBills())
        if (!m_waits.contains(bill.id) && !m_inFlight.contains(bill.id)) {
            startDetached(drainNow());
            return;
        }
}

FbrInvoiceRequest FbrSubmissionQueue::requestOf(const InvoiceModel& bill)
{
    FbrInvoiceRequest r;
    r.invoiceId = bill.id;
    r.invoiceNumber = bill.invoiceNumber;
    r.customerId = bill.customerId.value_or(QString());
    r.totalAmount = bill.totalAmount;
    r.discount = bill.discount;
    r.taxAmount = bill.taxAmount;
    r.createdAt = bill.createdAt;
    r.paymentMethod = bill.paymentMethodText();
    for (const InvoiceItemModel& line : bill.items.value_or(QList<InvoiceItemModel>()))
        if (line.isSold())
            r.items.append(TransactionItem{line.productId, line.productName.value_or(QString()), line.quantity, line.unitPrice});
    return r;
}

QCoro::Task<> FbrSubmissionQueue::enqueue(FbrInvoiceRequest invoice)
{
    if (invoice.invoiceId.isEmpty())
        co_return;
    m_handedOn.insert(invoice.invoiceId, invoice);
    // Not stored yet: the preview stores it, and the store's change starts the pass.
    watch();
    co_return;
}

void FbrSubmissionQueue::postponeAfterNoAnswer(const QString& billId)
{
    Wait& w = m_waits[billId];
    w.last = w.last.count() == 0 ? kFirstWait : std::min(w.last * 2, kLongestWait);
    w.due = Clock::instance().now().addMSecs(w.last.count());
}

void FbrSubmissionQueue::scheduleNext()
{
    std::optional<QDateTime> earliest;
    for (const InvoiceModel& bill : waitingBills())
        if (const auto w = m_waits.constFind(bill.id); w != m_waits.cend() && (!earliest || w->due < *earliest))
            earliest = w->due;
    if (!earliest)
        return;
    const quint64 generation = ++m_timerGeneration;
    const qint64 delay = std::max<qint64>(0, Clock::instance().now().msecsTo(*earliest));
    Clock::instance().schedule(std::chrono::milliseconds(delay), this, [this, generation] {
        if (generation == m_timerGeneration)
            startDetached(drainNow());
    });
}

QCoro::Task<> FbrSubmissionQueue::drainNow()
{
    watch();
    if (m_draining) {
        m_passAgain = true;
        co_return;
    }
    m_draining = true;
    const QPointer<FbrSubmissionQueue> self(this);
    AppContext& ctx = m_context;
    try {
        do {
            m_passAgain = false;
            const std::optional<FbrSettingsModel> profile = settings();
            // Without the POS id (or the profile) nothing is posted: the bills wait for it.
            if (!profile || !fbr_invoice_body::posIdNumber(profile->posId) || !ctx.service<ConnectivityService>().isOnline())
                break;
            bool stop = false;
            for (const InvoiceModel& bill : waitingBills()) {
                if (stop)
                    break;
                if (bill.businessId != profile->businessId || m_inFlight.contains(bill.id))
                    continue;
                if (const auto w = m_waits.constFind(bill.id); w != m_waits.cend() && w->due > Clock::instance().now())
                    continue;
                m_inFlight.insert(bill.id);
                const FbrInvoiceRequest request = m_handedOn.value(bill.id, requestOf(bill));
                QCoro::Task<FbrSubmissionResult> posting = ctx.service<FbrApiService>().submitInvoice(request, *profile);
                const FbrSubmissionResult result = co_await posting;
                if (!self)
                    co_return;
                m_inFlight.remove(bill.id);
                if (result.refusedHere) {
                    stop = true;
                } else if (result.status == FbrApiService::kPendingUpload) {
                    postponeAfterNoAnswer(bill.id);
                } else {
                    QCoro::Task<bool> recording = invoicesProvider(ctx.scope()).recordFbrOutcome(bill.id, result.status, result.irn, result.qrCode);
                    const bool recorded = co_await recording;
                    if (!self)
                        co_return;
                    if (recorded) {
                        m_waits.remove(bill.id);
                        m_handedOn.remove(bill.id);
                    } else {
                        // Posted again later: the authority answers the same invoice again.
                        postponeAfterNoAnswer(bill.id);
                    }
                }
            }
        } while (m_passAgain);
    } catch (...) {
        notice(kQueueError, error_hooks::currentExceptionText());
        if (self)
            m_inFlight.clear();
    }
    if (!self)
        co_return;
    m_draining = false;
    scheduleNext();
    recount();
}

} // namespace tv

#include "moc_fbr_submission_queue.cpp"
