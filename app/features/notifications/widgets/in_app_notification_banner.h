#pragma once
// The card that slides in at the top of the window for a new notification and closes after 5 s.
#include <QtCore/QString>

#include <functional>

namespace tv {

class InAppNotificationBanner {
public:
    // Replaces a banner still showing; a tap closes it and runs onTap.
    static void show(const QString& title, const QString& body, std::function<void()> onTap);
};

} // namespace tv
