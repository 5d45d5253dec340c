#pragma once
// The signed-in account's referral figures and history as the More and settings screens show
// them, and applying a friend's code. The state belongs to the account of its first load: a
// sign-out or another account signing in empties it and closes that account's channels.
#include "core/providers/notifier.h"
#include "features/more/models/referral_record.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

#include <memory>

namespace tv {
class AppContext;
class ProviderScope;
class RealtimeChannel;
} // namespace tv

namespace tv::more {

class ReferralService;

struct ReferralState {
    std::optional<QString> myReferralCode;
    int totalReferrals = 0;
    int pendingReferrals = 0;
    int rewardedReferrals = 0;
    Money totalEarned;
    Money walletBalance;
    bool hasAppliedCode = false;
    // The pages loaded so far, in the backend's order, and how many it holds in all.
    QList<ReferralRecord> history;
    int historyTotal = 0;
    bool hasLoaded = false;
    bool isLoading = false;
    bool isApplying = false;
    bool isLoadingHistory = false;
    std::optional<QString> errorMessage;
    std::optional<QString> successMessage;

    // A copy with both messages cleared: every change clears a message it does not set.
    ReferralState next() const
    {
        ReferralState s = *this;
        s.errorMessage.reset();
        s.successMessage.reset();
        return s;
    }
};

class ReferralNotifier : public StateNotifier<ReferralState> {
    Q_OBJECT
public:
    static inline const QString kReferralsChannelPrefix = QStringLiteral("referrals_realtime_");
    static inline const QString kWalletChannelPrefix = QStringLiteral("wallet_realtime_");

    // service: the backend calls (the context's client when none is given).
    explicit ReferralNotifier(AppContext& context, std::unique_ptr<ReferralService> service = {}, QObject* parent = nullptr);
    ~ReferralNotifier() override;

    // The first load of the figures, once per account; opens the two channels.
    QCoro::Task<> loadReferralData();
    // The next page of history, or the first again with refresh.
    QCoro::Task<> loadHistory(bool refresh = false);
    // Applies another account's code; true when the backend accepted it.
    QCoro::Task<bool> applyCode(QString code);
    // Closes both channels; the state stays.
    void dispose();
    // Back to the empty state with both channels closed: the account signed out or changed.
    void resetForAccount();

    // The channels open now, by name.
    QStringList channelNames() const;
    // The account whose figures are held; none before a first load and after a reset.
    const std::optional<QString>& heldFor() const { return m_heldFor; }

private:
    QCoro::Task<> refreshStats();
    void setupChannels(const QString& userId);
    void closeChannels();
    // A sign-in, a renewal or a sign-out: another account than the held one empties the state.
    void followAccount();

    AppContext& m_context;
    std::unique_ptr<ReferralService> m_service;
    QPointer<RealtimeChannel> m_referralsChannel;
    QPointer<RealtimeChannel> m_walletChannel;
    std::optional<QString> m_heldFor;
    // Moves on at every reset, so work started for the previous account publishes nothing.
    quint64 m_generation = 0;
};

ReferralNotifier& referralProvider(ProviderScope& scope);
ReferralNotifier& referralProvider();

} // namespace tv::more
