#pragma once
// How the logic layer shows the in-app banner: the screens install the presenter (the banner lives
// in the widget layer); with none installed nothing is shown.
#include <QtCore/QString>

#include <functional>

namespace tv::notification_banner {

using Presenter = std::function<void(const QString& title, const QString& body, std::function<void()> onTap)>;

void install(Presenter presenter);
// The banner with the title and body; a tap runs onTap.
void present(const QString& title, const QString& body, std::function<void()> onTap);

} // namespace tv::notification_banner
