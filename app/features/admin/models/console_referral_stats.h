#pragma once
// The console's referral totals over every account (not a user's own referral figures).
#include "admin_merchant.h"
#include "core/utils/money.h"

#include <QtCore/QList>

namespace tv::admin {

struct TopReferrer {
    AdminMerchant merchant{};
    int count = 0;
    bool operator==(const TopReferrer&) const = default;
};

struct ReferralStats {
    int totalReferrals = 0;
    Money totalRewardsPaid{};
    QList<TopReferrer> topReferrers{}; // most referrals first
    bool operator==(const ReferralStats&) const = default;
};

} // namespace tv::admin
