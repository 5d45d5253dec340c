#pragma once
// The backend calls of the referral programme: the account's figures, a page of its history,
// applying a code and reading its own code from its profile. Every call catches its own failure,
// logs one line and answers a neutral value.
#include "features/more/models/referral_record.h"

#include <QCoro/QCoroTask>

namespace tv {
class BackendClient;
}

namespace tv::more {

class ReferralService {
public:
    static constexpr int kHistoryPageSize = 20;
    static inline const QString kNetworkError = QStringLiteral("Network error. Please try again.");

    explicit ReferralService(BackendClient& client) : m_client(client) {}
    virtual ~ReferralService() = default;

    // None unless the backend answers figures with "success" true.
    virtual QCoro::Task<std::optional<ReferralStats>> getReferralStats();
    // The page from the offset; empty with total 0 on any failure.
    virtual QCoro::Task<ReferralHistoryPage> getReferralHistory(int offset);
    // The code goes trimmed and in capitals. A refusal, a failure or an answer of another form
    // comes back as success false with the reason.
    virtual QCoro::Task<ReferralApplyAnswer> applyReferralCode(QString code);
    // The signed-in account's own code from its profile; none without one.
    virtual QCoro::Task<std::optional<QString>> getMyReferralCode();

    // The signed-in account's id; empty when nobody is signed in.
    virtual QString currentUserId() const;
    BackendClient& client() const { return m_client; }

private:
    BackendClient& m_client;
};

} // namespace tv::more
