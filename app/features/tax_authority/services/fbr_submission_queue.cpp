#include "fbr_submission_queue.h"

#include "features/pos/state/invoice_notifier.h"
#include "features/tax_authority/services/fbr_invoice_body.h"
#include "features/tax_authority/services/fbr_unsent_refusals.h"
#include "features/tax_authority/state/fbr_settings_notifier.h"

#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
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
const QString kClaimedElsewhere = QStringLiteral("Another counter is sending this bill to FBR.");
const QString kServerNotAnswering =
    QStringLiteral("The shop's server did not answer, so the bill was not sent to FBR. It waits and is sent again.");
// How long a save waits for another pass's post of its bill: that post's own limit, and some.
constexpr std::chrono::milliseconds kLongestSettle{std::chrono::seconds(30)};

bool queueIsWaiting(const InvoiceModel& bill)
{
    return bill.invoiceMode == InvoiceMode::fbr && bill.fbrStatus == FbrApiService::kPendingUpload;
}
} // namespace

FbrSubmissionQueue::FbrSubmissionQueue(AppContext& context)
    : m_context(context), m_claims(std::make_unique<BackendFbrPostClaims>(context))
{
}

FbrSubmissionQueue::~FbrSubmissionQueue() = default;

FbrSubmissionQueue& FbrSubmissionQueue::instance()
{
    return AppContext::current().service<FbrSubmissionQueue>();
}

void FbrSubmissionQueue::setSettingsSource(SettingsSource source)
{
    m_settingsSource = std::move(source);
}

void FbrSubmissionQueue::setClaims(std::unique_ptr<FbrPostClaims> claims)
{
    m_claims = std::move(claims);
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

QString FbrSubmissionQueue::holdBack(const std::optional<FbrSettingsModel>& profile) const
{
    if (!profile)
        return FbrApiService::kNoPosIdMessage;
    if (const QString refusal = m_context.service<FbrApiService>().refusalHere(*profile); !refusal.isEmpty())
        return refusal;
    if (!m_context.service<ConnectivityService>().isOnline())
        return FbrApiService::kPendingMessage;
    return {};
}

bool FbrSubmissionQueue::stillWaiting(const QString& billId) const
{
    const InvoiceNotifier& store = invoicesProvider(m_context.scope());
    const std::optional<InvoiceModel> bill = store.record(billId);
    return bill && queueIsWaiting(*bill);
}

QCoro::Task<FbrSubmissionResult> FbrSubmissionQueue::attempt(InvoiceModel bill, FbrSettingsModel profile)
{
    const QPointer<FbrSubmissionQueue> self(this);
    AppContext& ctx = m_context;
    const QString id = bill.id;
    m_inFlight.insert(id);
    FbrSubmissionResult result;
    bool answered = false; // an answer to store on the bill
    try {
        if (const auto kept = m_unrecorded.constFind(id); kept != m_unrecorded.cend()) {
            // Answered before, not stored: stored now, never asked again.
            result = *kept;
            answered = true;
        } else {
            QCoro::Task<FbrPostClaim> claiming = m_claims->claim(profile.businessId, id);
            const FbrPostClaim claim = co_await claiming;
            if (!self)
                co_return result;
            if (claim == FbrPostClaim::claimed) {
                QCoro::Task<FbrSubmissionResult> posting = ctx.service<FbrApiService>().submitInvoice(requestOf(bill), profile);
                result = co_await posting;
                if (!self)
                    co_return result;
                const bool sent = result.status != FbrApiService::kPendingUpload;
                const FbrPostOutcome outcome = !sent ? FbrPostOutcome::unsent
                                               : result.answerLost() ? FbrPostOutcome::lost
                                                                     : FbrPostOutcome::answered;
                QCoro::Task<> settling = m_claims->settle(profile.businessId, id, outcome);
                co_await settling;
                if (!self)
                    co_return result;
                answered = sent;
            } else if (claim == FbrPostClaim::posted) {
                // Posted before without an answer that came back (here or on another counter):
                // the authority may hold it, so it is checked, not posted a second time.
                QCoro::Task<FbrSubmissionResult> noting = ctx.service<FbrApiService>().noteToCheck(requestOf(bill), profile);
                result = co_await noting;
                if (!self)
                    co_return result;
                answered = true;
            } else {
                // Another counter is at it, or has the answer (it reaches this one on the bill), or the
                // server that says so is out of reach: the bill waits.
                result.status = FbrApiService::kPendingUpload;
                result.message = claim == FbrPostClaim::unreachable ? kServerNotAnswering : kClaimedElsewhere;
            }
        }
        if (answered) {
            QCoro::Task<bool> recording = invoicesProvider(ctx.scope()).recordFbrOutcome(id, result.status, result.irn, result.qrCode);
            const bool recorded = co_await recording;
            if (!self)
                co_return result;
            if (recorded) {
                m_unrecorded.remove(id);
                m_waits.remove(id);
            } else {
                m_unrecorded.insert(id, result);
                postponeAfterNoAnswer(id);
            }
        } else if (!result.refusedHere) {
            postponeAfterNoAnswer(id);
        }
    } catch (...) {
        notice(kQueueError, error_hooks::currentExceptionText());
        if (!self)
            co_return result;
        result.status = FbrApiService::kPendingUpload;
        result.message = FbrApiService::kPendingMessage;
        postponeAfterNoAnswer(id);
    }
    m_inFlight.remove(id);
    if (const auto waiter = m_awaited.find(id); waiter != m_awaited.end())
        *waiter = result;
    emit billSettled(id);
    co_return result;
}

QCoro::Task<> FbrSubmissionQueue::reopenUnsentRefusals(QString businessId)
{
    const QPointer<FbrSubmissionQueue> self(this);
    AppContext& ctx = m_context;
    const QStringList ids = fbrRefusedButUnsent(ctx.service<OfflineDatabase>().connection(), businessId);
    for (const QString& id : ids) {
        QCoro::Task<bool> reopening = invoicesProvider(ctx.scope()).recordFbrOutcome(id, FbrApiService::kPendingUpload, std::nullopt, std::nullopt);
        co_await reopening;
        if (!self)
            co_return;
    }
    if (!ids.isEmpty())
        notice(QStringLiteral("FBR upload queue: "), QStringLiteral("%1 bills marked refused without the authority's refusal wait again").arg(ids.size()));
}

QCoro::Task<FbrSubmissionResult> FbrSubmissionQueue::reportNow(QString billId)
{
    watch();
    const QPointer<FbrSubmissionQueue> self(this);
    const auto stored = [this, &billId] {
        FbrSubmissionResult r;
        if (const std::optional<InvoiceModel> bill = invoicesProvider(m_context.scope()).record(billId)) {
            r.status = bill->fbrStatus.value_or(QString());
            r.irn = bill->fbrInvoiceNumber;
            r.qrCode = bill->fbrQrCode;
        }
        return r;
    };
    // Another pass holds it: its answer is this one's. It ends within the post's own limit.
    if (m_inFlight.contains(billId)) {
        m_awaited.insert(billId, std::nullopt);
        while (m_inFlight.contains(billId)) {
            const auto settled = co_await qCoro(this, &FbrSubmissionQueue::billSettled, kLongestSettle);
            if (!self)
                co_return FbrSubmissionResult{};
            if (!settled)
                break;
        }
        const std::optional<FbrSubmissionResult> answered = m_awaited.take(billId);
        if (answered && (answered->status != FbrApiService::kPendingUpload || !stillWaiting(billId)))
            co_return *answered;
    }
    if (m_inFlight.contains(billId) || !stillWaiting(billId))
        co_return stored();
    const std::optional<FbrSettingsModel> profile = settings();
    const QString held = holdBack(profile);
    const std::optional<InvoiceModel> bill = invoicesProvider(m_context.scope()).record(billId);
    if (!held.isEmpty() || !bill || bill->businessId != profile->businessId) {
        FbrSubmissionResult waiting = stored();
        waiting.message = held.isEmpty() ? FbrApiService::kPendingMessage : held;
        co_return waiting;
    }
    QCoro::Task<FbrSubmissionResult> trying = attempt(*bill, *profile);
    FbrSubmissionResult result = co_await trying;
    if (self)
        recount();
    co_return result;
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
    try {
        do {
            m_passAgain = false;
            const std::optional<FbrSettingsModel> profile = settings();
            // Without the settings, the token or the connection nothing is posted: the bills wait.
            if (!holdBack(profile).isEmpty())
                break;
            if (!m_reopened.contains(profile->businessId)) {
                m_reopened.insert(profile->businessId);
                QCoro::Task<> reopening = reopenUnsentRefusals(profile->businessId);
                co_await reopening;
                if (!self)
                    co_return;
            }
            for (const InvoiceModel& bill : waitingBills()) {
                if (bill.businessId != profile->businessId || m_inFlight.contains(bill.id) || !stillWaiting(bill.id))
                    continue;
                if (const auto w = m_waits.constFind(bill.id); w != m_waits.cend() && w->due > Clock::instance().now())
                    continue;
                QCoro::Task<FbrSubmissionResult> trying = attempt(bill, *profile);
                const FbrSubmissionResult result = co_await trying;
                if (!self)
                    co_return;
                if (result.refusedHere)
                    break;
            }
        } while (m_passAgain);
    } catch (...) {
        notice(kQueueError, error_hooks::currentExceptionText());
    }
    if (!self)
        co_return;
    m_draining = false;
    scheduleNext();
    recount();
}

} // namespace tv

#include "moc_fbr_submission_queue.cpp"
