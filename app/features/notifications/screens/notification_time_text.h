#pragma once
// How a card of the notification centre says when its notification came, in the interface
// language: "Just now", "5m ago", "10:30 PM", "Yesterday, 10:30 PM", "Dec 14, 10:30 PM".
#include "l10n/app_locale.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace tv {

// Both moments are taken in local time; a moment after now reads "Just now".
QString notificationTimeText(const AppLocale& locale, const QDateTime& time, const QDateTime& now);

} // namespace tv
