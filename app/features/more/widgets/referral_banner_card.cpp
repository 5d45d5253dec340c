#include "referral_banner_card.h"

namespace tv {

ReferralBannerCard::ReferralBannerCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("referralBannerCard"));
}

} // namespace tv

#include "moc_referral_banner_card.cpp"
