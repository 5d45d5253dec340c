/*
 * Posts the stored bills that wait for the tax authority and writes the answers back onto them.
 * Two paths lead to a post: drainNow walks the waiting bills oldest first, and reportNow handles
 * one bill for its save. Both ask holdBack first and then go through attempt, which claims, posts,
 * settles and records. They share m_inFlight, which keeps one bill from being tried twice at once,
 * m_waits with the retry times, and m_unrecorded with answers the store has not taken. After a
 * co_await, members are touched again only once a QPointer shows that the queue still exists.
 */
#include "fbr_submission_queue.h"

#include "features/pos/services/bill_lookup.h"
#include "features/pos/services/invoice_bills.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/tax_authority/services/fbr_invoice_body.h"
#include "features/tax_authority/services/fbr_unsent_refusals.h"
#include "features/tax_authority/state/fbr_settings_notifier.h"

#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/offline/worker_read.h"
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

// Repeats for a bill read again by its id the mode and status tests of kWaitingBills. The two must
// change together, or a bill would be listed as waiting and then skipped on the second look.
bool queueIsWaiting(const InvoiceModel& bill)
{
    return bill.invoiceMode == InvoiceMode::fbr && bill.fbrStatus == FbrApiService::kPendingUpload;
}

// queueIsWaiting as SQL over a live bill of the business (business id, then the status bound),
// answered by the index on (business_id, fbr_status).
const QByteArray kWaitingBills = " FROM invoices i WHERE i.business_id = ? AND i.fbr_status = ? AND lower(trim(i.invoice_mode)) = 'fbr' AND " +
                                 QByteArray(invoice_bills::kLiveBill);

// Built on the same condition as waitingOf, so the count announced and the list posted from agree
// on what waiting means.
int waitingCount(SqliteConnection& c, const QString& business)
{
    return c.scalar("SELECT count(*)" + kWaitingBills, {business, FbrApiService::kPendingUpload}).toInt();
}

QList<InvoiceModel> waitingOf(SqliteConnection& c, const QString& business)
{
    // Bills of the same moment keep the order they were stored in.
    return invoice_bills::read(c, "SELECT " + invoice_bills::kBillColumns + kWaitingBills + " ORDER BY i.created_at, i.rowid",
                               {business, FbrApiService::kPendingUpload})
        .bills;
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

// Destroys the previous claims object, so call it while no attempt is suspended in claim or
// settle: such a call still runs on the old object.
void FbrSubmissionQueue::setClaims(std::unique_ptr<FbrPostClaims> claims)
{
    m_claims = std::move(claims);
}

// A source that was set replaces the settings notifier altogether. An empty result means there is
// no profile, which holdBack turns into a reason not to post.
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

// May be called again and again. The first part connects once, guarded by m_watchingConnection;
// the second looks each time for the invoice store, which may be made or replaced later. That is
// why drainNow and reportNow both begin with it.
void FbrSubmissionQueue::watch()
{
    if (!m_watchingConnection) {
        m_watchingConnection = true;
        connect(&m_context.service<ConnectivityService>(), &ConnectivityService::reconnected, this, [this] {
            // Back online: whatever waits is due at once.
            const QDateTime now = Clock::instance().now();
            // Only the due time moves. The length of the last wait stays, so a further failure
            // goes on doubling from there and does not start again at kFirstWait.
            for (Wait& w : m_waits)
                w.due = now;
            startDetached(drainNow());
        });
        // A profile that loads or gains its POS id lets the waiting bills go.
        if (!m_settingsSource)
            connect(&fbrSettingsProvider(), &Notifier::changed, this, [this] { startDetached(drainNow()); });
        // Bills another counter stored, as the sync engine brings them.
        connect(&m_context.service<SyncEngine>(), &SyncEngine::rowsPulled, this, [this](const QString&, const QStringList& tables) {
            if (tables.contains(InvoiceNotifier::kTable))
                startDetached(storedBillsChanged());
        });
        recount();
    }
    // The bills this counter stores go through the invoice store; the queue follows it once it is
    // made and never makes it (a start that never sells needs no store).
    if (!m_context.scope().contains<InvoiceNotifier>())
        return;
    InvoiceNotifier& store = invoicesProvider(m_context.scope());
    if (m_store == &store)
        return;
    // Without this, an old store that still lives would go on triggering the queue beside the new
    // one.
    if (m_store)
        m_store->disconnect(this);
    m_store = &store;
    connect(&store, &Notifier::changed, this, [this] { startDetached(storedBillsChanged()); });
    // Bills stored before the connection was made raised no signal here, so the count is taken
    // afresh.
    recount();
}

// Reads the active business's waiting bills on the worker. No active business and a failed read
// both give an empty list, so a caller cannot tell a failure from nothing waiting. The business id
// is captured by value because the query runs apart from this coroutine's frame.
QCoro::Task<QList<InvoiceModel>> FbrSubmissionQueue::waitingBills()
{
    AppContext& ctx = m_context;
    const ContextAlive alive = ContextAlive::of(ctx);
    QCoro::Task<QString> asking = ctx.service<BusinessService>().getActiveBusinessId();
    const QString business = co_await asking;
    alive.check();
    if (business.isEmpty())
        co_return QList<InvoiceModel>{};
    QCoro::Task<QueryOutcome<QList<InvoiceModel>>> reading = worker_read::onWorker<QList<InvoiceModel>>(
        ctx, QStringLiteral("FBR upload queue"), QStringLiteral("The waiting bills could not be read"),
        [business](SqliteConnection& c) { return waitingOf(c, business); });
    QueryOutcome<QList<InvoiceModel>> waiting = co_await reading;
    co_return std::move(waiting.value).value_or(QList<InvoiceModel>());
}

// A negative m_lastCount reads as 0 here, while recountNow compares with the raw value, so from a
// negative start a first count of 0 is announced too.
int FbrSubmissionQueue::pendingCount() const
{
    return std::max(m_lastCount, 0);
}

void FbrSubmissionQueue::recount()
{
    startDetached(recountNow());
}

QCoro::Task<> FbrSubmissionQueue::recountNow()
{
    const QPointer<FbrSubmissionQueue> self(this);
    AppContext& ctx = m_context;
    // Numbers the calls so that a slow count cannot overwrite a newer one. If calls 5 and 6
    // overlap and 5 ends last, it finds m_countGeneration at 6 and leaves m_lastCount alone.
    const quint64 asked = ++m_countGeneration;
    QCoro::Task<QString> asking = ctx.service<BusinessService>().getActiveBusinessId();
    const QString business = co_await asking;
    if (!self)
        co_return;
    int count = 0;
    if (!business.isEmpty()) {
        QCoro::Task<QueryOutcome<int>> counting = worker_read::onWorker<int>(
            ctx, QStringLiteral("FBR upload queue"), QStringLiteral("The waiting bills could not be counted"),
            [business](SqliteConnection& c) { return waitingCount(c, business); });
        const QueryOutcome<int> counted = co_await counting;
        // A count that failed keeps the last one; a newer count overtakes this one.
        if (!self || !counted.ok())
            co_return;
        count = *counted.value;
    }
    if (asked != m_countGeneration)
        co_return;
    if (count != m_lastCount) {
        m_lastCount = count;
        emit pendingChanged();
    }
}

// Runs on store changes, which recording an outcome may cause as well, so it must not start a pass
// for each waiting bill it finds. A bill with an entry in m_waits is left to its timer, and one in
// flight to the pass that holds it; otherwise a failed try could set off the next one at once.
QCoro::Task<> FbrSubmissionQueue::storedBillsChanged()
{
    const QPointer<FbrSubmissionQueue> self(this);
    QCoro::Task<> counting = recountNow();
    co_await counting;
    if (!self)
        co_return;
    QCoro::Task<QList<InvoiceModel>> reading = waitingBills();
    const QList<InvoiceModel> waiting = co_await reading;
    if (!self)
        co_return;
    // A bill stored since the last pass that was never tried here goes out now.
    for (const InvoiceModel& bill : waiting)
        if (!m_waits.contains(bill.id) && !m_inFlight.contains(bill.id)) {
            startDetached(drainNow());
            co_return;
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
    // Lines that are not sold are left out, while total, discount and tax above are the bill's own
    // stored figures and are not summed from the lines. A bill without loaded items gives an empty
    // list.
    for (const InvoiceItemModel& line : bill.items.value_or(QList<InvoiceItemModel>()))
        if (line.isSold())
            r.items.append(TransactionItem{line.productId, line.productName.value_or(QString()), line.quantity, line.unitPrice});
    return r;
}

// Doubles the wait up to kLongestWait. A bill without an entry gets one here; its zero length
// marks the first failure and gives kFirstWait, and the next failures give twice and four times
// that until the cap is reached.
void FbrSubmissionQueue::postponeAfterNoAnswer(const QString& billId)
{
    Wait& w = m_waits[billId];
    w.last = w.last.count() == 0 ? kFirstWait : std::min(w.last * 2, kLongestWait);
    w.due = Clock::instance().now().addMSecs(w.last.count());
}

void FbrSubmissionQueue::scheduleNext(const QList<InvoiceModel>& waiting)
{
    // Bills without an entry in m_waits do not count. If none has one, no timer is set and one set
    // earlier stays in force.
    std::optional<QDateTime> earliest;
    for (const InvoiceModel& bill : waiting)
        if (const auto w = m_waits.constFind(bill.id); w != m_waits.cend() && (!earliest || w->due < *earliest))
            earliest = w->due;
    if (!earliest)
        return;
    // A new number voids the timers set before. Each compares the number it captured with the
    // latest, so if timers 3 and 4 both fire, only 4 starts a pass.
    const quint64 generation = ++m_timerGeneration;
    const qint64 delay = std::max<qint64>(0, Clock::instance().now().msecsTo(*earliest));
    Clock::instance().schedule(std::chrono::milliseconds(delay), this, [this, generation] {
        if (generation == m_timerGeneration)
            startDetached(drainNow());
    });
}

// Returns why nothing may be posted now, or an empty text when posting may go on. The order
// matters: the profile is tested before it is dereferenced, and a refusal is named before a
// missing connection, so a shop with both hears the refusal. Callers dereference the profile after
// an empty answer, so a missing profile must keep giving a text that is not empty.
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

QCoro::Task<std::optional<InvoiceModel>> FbrSubmissionQueue::storedBill(QString billId)
{
    return bill_lookup::byId(m_context.scope(), std::move(billId));
}

// Takes one bill through claim, post, settle and record. The caller must have checked that the
// bill still waits and that its id is not in m_inFlight. The id stays there across all the waits,
// which is what keeps the other path off the bill.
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
                // A result still pending counts as never sent: the claim is settled as unsent and
                // nothing is recorded, so the bill stays in the queue. Any other status counts as
                // sent and is recorded, even when the answer was lost; then only the word given to
                // settle differs.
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
                // The stored bill still reads as waiting, so a later pass picks it up again. The
                // kept result spares it a second claim and post, and the postponement spaces the
                // tries to store it.
                m_unrecorded.insert(id, result);
                postponeAfterNoAnswer(id);
            }
        } else if (!result.refusedHere) {
            // A result refused here does not get this far: its due time is left as it was, with no
            // longer wait added for a try that was not made.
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
    // The order matters to a reportNow waiting on this bill. On waking it looks for the id in
    // m_inFlight and then takes the result from m_awaited, so both must be up to date before
    // billSettled is emitted. An id nobody waits for has no entry and is not given one.
    m_inFlight.remove(id);
    if (const auto waiter = m_awaited.find(id); waiter != m_awaited.end())
        *waiter = result;
    emit billSettled(id);
    co_return result;
}

// Sets the bills that fbrRefusedButUnsent picks back to pending, one after another. drainNow
// awaits this before it reads the waiting bills, so the reopened ones can go out in the same
// round.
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

// Reports one stored bill for its save. It joins a try already running, or starts its own when the
// bill still waits and nothing holds it back; otherwise it returns what the bill carries, with the
// reason if it was held back. Unlike drainNow it does not look at m_waits, so a bill still backing
// off is tried at once.
QCoro::Task<FbrSubmissionResult> FbrSubmissionQueue::reportNow(QString billId)
{
    watch();
    const QPointer<FbrSubmissionQueue> self(this);
    // Turns what the bill already carries into a result; a bill that was not found gives a default
    // one.
    const auto stored = [](const std::optional<InvoiceModel>& bill) {
        FbrSubmissionResult r;
        if (bill) {
            r.status = bill->fbrStatus.value_or(QString());
            r.irn = bill->fbrInvoiceNumber;
            r.qrCode = bill->fbrQrCode;
        }
        return r;
    };
    std::optional<InvoiceModel> bill;
    bool waitedOut = false;
    for (;;) {
        // Another pass holds it: its answer is this one's. It ends within the post's own limit.
        if (m_inFlight.contains(billId)) {
            // The entry must exist before the wait, because attempt fills in only ids it finds in
            // m_awaited. The take below removes it again, whether an answer came or the time ran
            // out.
            m_awaited.insert(billId, std::nullopt);
            while (m_inFlight.contains(billId)) {
                // billSettled is raised for other bills too, so waking says nothing about this one
                // and the loop tests m_inFlight again. Each round waits up to kLongestSettle anew.
                const auto settled = co_await qCoro(this, &FbrSubmissionQueue::billSettled, kLongestSettle);
                if (!self)
                    co_return FbrSubmissionResult{};
                if (!settled) {
                    // Remembered beyond this loop: the id is still in m_inFlight, and without the
                    // flag the outer loop would go round and wait again.
                    waitedOut = true;
                    break;
                }
            }
            const std::optional<FbrSubmissionResult> answered = m_awaited.take(billId);
            if (answered && answered->status != FbrApiService::kPendingUpload)
                co_return *answered;
            // The other try ended with the bill still pending. If a fresh read shows it waiting,
            // the code goes on below and may try the bill itself.
            if (answered) {
                QCoro::Task<std::optional<InvoiceModel>> reading = storedBill(billId);
                const std::optional<InvoiceModel> now = co_await reading;
                if (!self)
                    co_return FbrSubmissionResult{};
                if (!now || !queueIsWaiting(*now))
                    co_return *answered;
            }
        }
        QCoro::Task<std::optional<InvoiceModel>> reading = storedBill(billId);
        bill = co_await reading;
        if (!self)
            co_return FbrSubmissionResult{};
        // A pass that took the bill while it was read answers for it too.
        if (!m_inFlight.contains(billId) || waitedOut)
            break;
    }
    FbrSubmissionResult result;
    // Still held by another pass after the wait, not found, or no longer waiting: no post is
    // started here, and the stored state is the answer.
    if (m_inFlight.contains(billId) || !bill || !queueIsWaiting(*bill)) {
        result = stored(bill);
    } else {
        const std::optional<FbrSettingsModel> profile = settings();
        const QString held = holdBack(profile);
        // A bill of another business must not go out under this profile, so it stays waiting with
        // the plain pending message. The held text is tested first because the profile may be
        // empty when there is one.
        if (!held.isEmpty() || bill->businessId != profile->businessId) {
            result = stored(bill);
            result.message = held.isEmpty() ? FbrApiService::kPendingMessage : held;
        } else {
            QCoro::Task<FbrSubmissionResult> trying = attempt(*bill, *profile);
            result = co_await trying;
            if (!self)
                co_return result;
        }
    }
    QCoro::Task<> counting = recountNow();
    co_await counting;
    co_return result;
}

// Runs one pass over the waiting bills, and only one at a time. Bills go out in sequence, each
// attempt awaited before the next begins, and the pass ends by setting the timer for the earliest
// retry.
QCoro::Task<> FbrSubmissionQueue::drainNow()
{
    watch();
    if (m_draining) {
        // The running pass is asked for another round instead of a second pass being started. Ten
        // calls during one round still give a single extra round.
        m_passAgain = true;
        co_return;
    }
    m_draining = true;
    const QPointer<FbrSubmissionQueue> self(this);
    QList<InvoiceModel> waiting;
    try {
        do {
            // Cleared before the settings and the bills are read, so a call that arrives during
            // those reads still counts for another round.
            m_passAgain = false;
            const std::optional<FbrSettingsModel> profile = settings();
            // Without the settings, the token or the connection nothing is posted: the bills wait.
            if (!holdBack(profile).isEmpty())
                break;
            if (!m_reopened.contains(profile->businessId)) {
                // Entered before the work starts, so reopening is tried once per business while
                // this queue lives, even if it throws.
                m_reopened.insert(profile->businessId);
                QCoro::Task<> reopening = reopenUnsentRefusals(profile->businessId);
                co_await reopening;
                if (!self)
                    co_return;
            }
            QCoro::Task<QList<InvoiceModel>> reading = waitingBills();
            waiting = co_await reading;
            if (!self)
                co_return;
            for (const InvoiceModel& bill : waiting) {
                if (bill.businessId != profile->businessId || m_inFlight.contains(bill.id))
                    continue;
                // A bill without an entry has not been put off and is due now; one whose due time
                // lies ahead is left for a later pass.
                if (const auto w = m_waits.constFind(bill.id); w != m_waits.cend() && w->due > Clock::instance().now())
                    continue;
                // Another counter's answer may have reached the bill since the list was read.
                QCoro::Task<std::optional<InvoiceModel>> rereading = storedBill(bill.id);
                const std::optional<InvoiceModel> current = co_await rereading;
                if (!self)
                    co_return;
                // m_inFlight is looked at a second time because reportNow may have taken the bill
                // while it was being read again.
                if (!current || !queueIsWaiting(*current) || m_inFlight.contains(bill.id))
                    continue;
                QCoro::Task<FbrSubmissionResult> trying = attempt(*current, *profile);
                const FbrSubmissionResult result = co_await trying;
                if (!self)
                    co_return;
                // Leaves the list of this round only; the outer loop still goes round again if
                // another call asked for it.
                if (result.refusedHere)
                    break;
            }
        } while (m_passAgain);
        // The tries have changed which bills wait, and scheduleNext must see those that are left.
        // A pass held back at the top arrives here too.
        QCoro::Task<QList<InvoiceModel>> reading = waitingBills();
        waiting = co_await reading;
        if (!self)
            co_return;
    } catch (...) {
        notice(kQueueError, error_hooks::currentExceptionText());
    }
    if (!self)
        co_return;
    // Reached after an exception as well. Were the flag left set, later calls would only set
    // m_passAgain and no pass would run again.
    m_draining = false;
    scheduleNext(waiting);
    QCoro::Task<> counting = recountNow();
    co_await counting;
}

} // namespace tv

#include "moc_fbr_submission_queue.cpp"
