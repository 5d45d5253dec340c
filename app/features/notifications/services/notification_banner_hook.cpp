/*
 * Holds the one presenter shared by the whole process; installing again replaces it.
 */
#include "notification_banner_hook.h"

namespace tv::notification_banner {

namespace {
Presenter& installed()
{
    // Created on first use, so installing does not depend on the initialisation order of other
    // statics.
    static Presenter presenter;
    return presenter;
}
} // namespace

void install(Presenter presenter)
{
    installed() = std::move(presenter);
}

void present(const QString& title, const QString& body, std::function<void()> onTap)
{
    if (installed())
        installed()(title, body, std::move(onTap));
}

} // namespace tv::notification_banner
