#pragma once
// Which sidebar route a main page stands for and the title its header shows, for the pages the
// desktop frame goes around until their own screens are built.
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct PageFrame {
    QString currentRoute{};
    std::optional<QString> title{}; // none: the header greets the user
};

// None for pages that stand outside the frame (sign-in, PIN, onboarding, the operator console).
std::optional<PageFrame> pageFrameFor(const QString& page, const QVariantMap& args);

// A reader's title for any page name: "AdminLoginScreen" reads "Admin Login".
QString readablePageTitle(const QString& page);

} // namespace tv
