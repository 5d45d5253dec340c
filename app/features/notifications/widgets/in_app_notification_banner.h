#pragma once
// The card that slides in at the top of the window for a new notification and closes after 5 s.
#include <QtCore/QString>

#include <chrono>
#include <functional>

class QWidget;

namespace tv {

class InAppNotificationBanner {
public:
    static constexpr std::chrono::seconds kShownFor{5};
    static constexpr std::chrono::milliseconds kSlide{380};

    // Replaces a banner still showing; a tap closes it and runs onTap. Without an application
    // window (no router view shown yet) nothing is shown.
    static void show(const QString& title, const QString& body, std::function<void()> onTap);

    // The banner on screen (object name "inAppNotificationBanner"), or null.
    static QWidget* current();
};

} // namespace tv
