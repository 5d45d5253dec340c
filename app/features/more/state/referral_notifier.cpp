/*
 * Holds the referral page's state for the signed-in account and keeps it fresh while the app runs.
 * The first load fetches the figures and then opens two realtime channels, whose events make it
 * fetch the figures again; the history pages and the applying of a code run beside this, each with
 * its own busy flag. All of them publish through setState on a newly taken copy of the state.
 * Since an account can change while a request is under way, a generation counter is raised at each
 * reset, and work begun under an older number drops its result.
 */
#include "referral_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/more/services/referral_service.h"

#include <QtCore/QJsonObject>

namespace tv::more {

namespace {

// Takes the pointer by reference and clears it, so a second call finds nothing to do. That lets
// dispose, the destructor, a reset and a new setup all close the channels without asking who did
// it before.
void leaveReferralChannel(QPointer<RealtimeChannel>& channel)
{
    // The realtime client owns the channel and may already be gone at shutdown.
    if (channel) {
        if (auto* client = qobject_cast<RealtimeClient*>(channel->parent()))
            client->removeChannel(channel->name());
    }
    channel = nullptr;
}

} // namespace

// A service can be handed in; without one it is built on the context's BackendClient. The service
// keeps only a reference, so that client must outlive this object.
ReferralNotifier::ReferralNotifier(AppContext& context, std::unique_ptr<ReferralService> service, QObject* parent)
    : StateNotifier(ReferralState{}, parent), m_context(context),
      m_service(service ? std::move(service) : std::make_unique<ReferralService>(context.service<BackendClient>()))
{
    // The figures, the history and the channels are the account's: a sign-out empties them.
    const QPointer<ReferralNotifier> self(this);
    // The registration is not taken back in the destructor, so the callback holds a QPointer and
    // does nothing once the notifier is gone.
    context.service<AppResetService>().registerAccountCache(QStringLiteral("referrals"), [self] {
        if (self)
            self->resetForAccount();
    });
    // So does another account signing in on this device without a sign-out in between.
    connect(&m_service->client().auth(), &BackendAuth::authStateChanged, this, [this](AuthChange) { followAccount(); });
}

ReferralNotifier::~ReferralNotifier()
{
    closeChannels();
}

void ReferralNotifier::dispose()
{
    closeChannels();
}

void ReferralNotifier::followAccount()
{
    // Acts only when data has been asked for and the id differs: held "a" and now "b" resets,
    // while another auth event for "a" keeps everything. A load made with nobody signed in holds
    // an empty id, so a later sign-in resets that too.
    if (m_heldFor && *m_heldFor != m_service->currentUserId())
        resetForAccount();
}

void ReferralNotifier::resetForAccount()
{
    closeChannels();
    // Raised before the new state is set, so requests still waiting and late channel events count
    // as outdated. The held id is cleared before setState as well: a load started by a listener of
    // that change then sets its own id without losing it again.
    ++m_generation;
    m_heldFor.reset();
    setState(ReferralState{});
}

QStringList ReferralNotifier::channelNames() const
{
    QStringList names;
    for (const auto& channel : {m_referralsChannel, m_walletChannel})
        if (channel)
            names << channel->name();
    return names;
}

// Runs once per account. hasLoaded is set after a failure too, so later calls return at once until
// resetForAccount brings a new state.
QCoro::Task<> ReferralNotifier::loadReferralData()
{
    if (state().isLoading || state().hasLoaded)
        co_return;
    // Both are taken before the first wait and tested after each one. The pointer tells whether
    // this object still exists and must be tested first, as m_generation is its member; the number
    // tells whether the account's data was reset meanwhile.
    QPointer self(this);
    const quint64 generation = m_generation;
    // Set before the request goes out, so that a change of account during the wait is noticed by
    // followAccount.
    m_heldFor = m_service->currentUserId();
    ReferralState loading = state().next();
    loading.isLoading = true;
    setState(loading);
    try {
        QCoro::Task<std::optional<ReferralStats>> asking = m_service->getReferralStats();
        const std::optional<ReferralStats> stats = co_await std::move(asking);
        if (!self || generation != m_generation)
            co_return;
        ReferralState loaded = state().next();
        // Without figures the user can still share a code, so it is read from the profile instead.
        // The figures keep their present values and no error message is set.
        if (!stats) {
            QCoro::Task<std::optional<QString>> reading = m_service->getMyReferralCode();
            const std::optional<QString> code = co_await std::move(reading);
            if (!self || generation != m_generation)
                co_return;
            // Taken again because the state may have moved during the second wait, for instance
            // through loadHistory; the earlier copy would put old values back.
            loaded = state().next();
            loaded.myReferralCode = code;
        } else {
            loaded.myReferralCode = stats->referralCode;
            loaded.totalReferrals = stats->totalReferrals;
            loaded.pendingReferrals = stats->pendingReferrals;
            loaded.rewardedReferrals = stats->rewardedReferrals;
            loaded.totalEarned = stats->totalEarned;
            loaded.walletBalance = stats->walletBalance;
            loaded.hasAppliedCode = stats->hasAppliedCode;
        }
        loaded.isLoading = false;
        loaded.hasLoaded = true;
        setState(loaded);
        // The channels also open when the figures did not come, so a later event can still fill
        // them in through refreshStats.
        setupChannels(*m_heldFor);
    } catch (...) {
        notice(QStringLiteral("ReferralNotifier.loadReferralData error: "), error_hooks::currentExceptionText());
        // The same test as after a wait, since the exception may have come out of one; until it
        // has passed, no member may be touched.
        if (!self || generation != m_generation)
            co_return;
        ReferralState failed = state().next();
        failed.isLoading = false;
        failed.hasLoaded = true;
        failed.errorMessage = QStringLiteral("Failed to load referral data");
        setState(failed);
    }
}

// Opens one channel for the user's referrals and one for the wallet. Without a user id or a
// configured backend it leaves without touching anything; otherwise the old pair is closed first,
// so events are not handled twice.
void ReferralNotifier::setupChannels(const QString& userId)
{
    if (userId.isEmpty())
        return;
    BackendClient& client = m_service->client();
    if (!client.isConfigured())
        return;
    closeChannels();
    const QPointer<ReferralNotifier> self(this);
    const quint64 generation = m_generation;
    RealtimeChannel* referrals = client.realtime().channel(kReferralsChannelPrefix + userId);
    // The filter limits the events to this account's rows: the id "u1" gives "referrer_id=eq.u1".
    // The handler is put in before subscribe, so no early event finds the channel without one.
    referrals->onPostgresChanges(QStringLiteral("referrals"), QStringLiteral("referrer_id=eq.") + userId,
                                 [self, generation](const QJsonObject& change) {
                                     if (!self || generation != self->m_generation)
                                         return;
                                     notice(QStringLiteral("Referral realtime event: "), change.value(QLatin1String("type")).toString());
                                     // The event serves only as a signal; its row is not merged
                                     // into the state, and the figures are read again from the
                                     // backend. Nobody waits for the detached task, which is why
                                     // refreshStats catches its own exceptions.
                                     startDetached(self->refreshStats());
                                 });
    referrals->subscribe();
    // Kept as a QPointer, which turns null by itself if the realtime client destroys the channel.
    m_referralsChannel = referrals;
    RealtimeChannel* wallet = client.realtime().channel(kWalletChannelPrefix + userId);
    wallet->onPostgresChanges(QStringLiteral("wallet_transactions"), QStringLiteral("user_id=eq.") + userId,
                              [self, generation](const QJsonObject& change) {
                                  const QString type = change.value(QLatin1String("type")).toString();
                                  // Credits arrive as new rows; the wallet's other changes are not its figures'.
                                  if (!self || generation != self->m_generation || type != QLatin1String("INSERT"))
                                      return;
                                  notice(QStringLiteral("Wallet realtime event: "), type);
                                  startDetached(self->refreshStats());
                              });
    wallet->subscribe();
    m_walletChannel = wallet;
}

void ReferralNotifier::closeChannels()
{
    leaveReferralChannel(m_referralsChannel);
    leaveReferralChannel(m_walletChannel);
}

// A quiet update for the realtime events: it sets no busy flag and no error message, and on any
// failure the figures shown stay as they are. The referral code is left alone.
QCoro::Task<> ReferralNotifier::refreshStats()
{
    QPointer self(this);
    const quint64 generation = m_generation;
    try {
        QCoro::Task<std::optional<ReferralStats>> asking = m_service->getReferralStats();
        const std::optional<ReferralStats> stats = co_await std::move(asking);
        if (!self || generation != m_generation || !stats)
            co_return;
        ReferralState fresh = state().next();
        fresh.totalReferrals = stats->totalReferrals;
        fresh.pendingReferrals = stats->pendingReferrals;
        fresh.rewardedReferrals = stats->rewardedReferrals;
        fresh.totalEarned = stats->totalEarned;
        fresh.walletBalance = stats->walletBalance;
        fresh.hasAppliedCode = stats->hasAppliedCode;
        setState(fresh);
    } catch (...) {
        notice(QStringLiteral("ReferralNotifier._refreshStats error: "), error_hooks::currentExceptionText());
    }
}

QCoro::Task<> ReferralNotifier::loadHistory(bool refresh)
{
    // Two loads at once would start from the same offset and append the same records twice.
    if (state().isLoadingHistory)
        co_return;
    // The number of records held is the next offset. With 40 held of 45, the request starts at 40;
    // once 45 are held, 45 >= 45 ends the paging. The isEmpty test lets the very first load
    // through, when 0 >= 0 would otherwise stop it.
    const int offset = refresh ? 0 : int(state().history.size());
    if (!refresh && !state().history.isEmpty() && offset >= state().historyTotal)
        co_return;
    QPointer self(this);
    const quint64 generation = m_generation;
    ReferralState loading = state().next();
    loading.isLoadingHistory = true;
    setState(loading);
    try {
        QCoro::Task<ReferralHistoryPage> asking = m_service->getReferralHistory(offset);
        ReferralHistoryPage page = co_await std::move(asking);
        // Leaving early does not leave the busy flag on: the reset has already replaced the whole
        // state, and the flag there may belong to a newer load.
        if (!self || generation != m_generation)
            co_return;
        ReferralState loaded = state().next();
        // A refresh replaces the list only now, so the old records stay visible while the request
        // runs.
        if (refresh)
            loaded.history = std::move(page.records);
        else
            loaded.history.append(page.records);
        loaded.historyTotal = page.total;
        loaded.isLoadingHistory = false;
        setState(loaded);
    } catch (...) {
        notice(QStringLiteral("ReferralNotifier.loadHistory error: "), error_hooks::currentExceptionText());
        if (!self || generation != m_generation)
            co_return;
        // The records already held are kept, and no message is set; only the flag is cleared, so
        // that another try is possible.
        ReferralState failed = state().next();
        failed.isLoadingHistory = false;
        setState(failed);
    }
}

// Applies another user's code. True comes back only when the backend accepted it; the reason for a
// refusal is put into the state, except when an earlier attempt is still running, which is turned
// away without a word.
QCoro::Task<bool> ReferralNotifier::applyCode(QString code)
{
    if (state().isApplying)
        co_return false;
    const QString normalised = code.trimmed().toUpper();
    // Captures this without a guard, so it may be used only before the first co_await, while the
    // caller's object is certain to exist.
    auto refuse = [this](const char* why) {
        ReferralState refused = state().next();
        refused.errorMessage = QString::fromLatin1(why);
        setState(refused);
        return false;
    };
    if (normalised.isEmpty())
        co_return refuse("Please enter a referral code");
    // Counted after trimming: " AB1 " has 3 characters and is refused, "AB12" goes on to the
    // backend.
    if (normalised.size() < 4)
        co_return refuse("Invalid referral code format");
    // The own code is held as stored, so it gets the same trimming and capitals before the
    // comparison. If it is not known yet, the test is passed over and the backend decides.
    if (state().myReferralCode && normalised == state().myReferralCode->trimmed().toUpper())
        co_return refuse("You cannot use your own referral code");
    if (state().hasAppliedCode)
        co_return refuse("You have already used a referral code");

    QPointer self(this);
    const quint64 generation = m_generation;
    ReferralState applying = state().next();
    applying.isApplying = true;
    setState(applying);
    try {
        QCoro::Task<ReferralApplyAnswer> asking = m_service->applyReferralCode(normalised);
        const ReferralApplyAnswer answer = co_await std::move(asking);
        // Another account's state now: the answer was that of the account that asked.
        if (!self || generation != m_generation)
            co_return answer.success;
        ReferralState done = state().next();
        done.isApplying = false;
        if (answer.success) {
            // Noted at once without reading the figures again, so a further attempt is refused
            // above before any request.
            done.hasAppliedCode = true;
            done.successMessage = answer.message.value_or(QStringLiteral("Referral code applied successfully!"));
        } else {
            done.errorMessage = answer.error.value_or(QStringLiteral("Failed to apply referral code"));
        }
        setState(done);
        co_return answer.success;
    } catch (...) {
        notice(QStringLiteral("ReferralNotifier.applyCode error: "), error_hooks::currentExceptionText());
        if (!self || generation != m_generation)
            co_return false;
        ReferralState failed = state().next();
        failed.isApplying = false;
        failed.errorMessage = ReferralService::kNetworkError;
        setState(failed);
    }
    co_return false;
}

ReferralNotifier& referralProvider(ProviderScope& scope)
{
    // Kept for the whole run; its state follows the signed-in account instead.
    return scope.get<ReferralNotifier>([&scope] { return new ReferralNotifier(scope.context()); }, KeepAlive::yes);
}

// For callers with no scope at hand; it uses the one of the current AppContext.
ReferralNotifier& referralProvider()
{
    return referralProvider(AppContext::current().scope());
}

} // namespace tv::more

#include "moc_referral_notifier.cpp"
