#pragma once
// The settings screen's "Refer & Earn" sheet: the user's code with copy and share, and a code to
// redeem once.
#include <QCoro/QCoroTask>

class QWidget;

namespace tv {

QCoro::Task<> showReferralSheet(QWidget* host);

} // namespace tv
