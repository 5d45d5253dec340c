#pragma once
// What the console's referral view derives from a referrer's record.
#include <QtCore/QString>

namespace tv::admin {

// "TV-" and the last four digits of the phone, "TV-0000" when it holds fewer than four.
QString referrerDisplayCode(const QString& phone);

} // namespace tv::admin
