#pragma once
// The More screen's referral sheet: the user's code with copy and share, the figures, a friend's
// code applied once, and the history page by page.
#include <QCoro/QCoroTask>

class QWidget;

namespace tv {

QCoro::Task<> showReferralBottomSheet(QWidget* host);

} // namespace tv
