#include "referral_sheet.h"

namespace tv {

QCoro::Task<> showReferralSheet(QWidget*)
{
    co_return;
}

} // namespace tv
