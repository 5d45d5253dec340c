#include "referral_bottom_sheet.h"

namespace tv {

QCoro::Task<> showReferralBottomSheet(QWidget*)
{
    co_return;
}

} // namespace tv
