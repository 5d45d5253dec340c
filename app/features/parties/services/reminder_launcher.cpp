/*
 * Opens reminder links through the registered launcher plugin and answers whether one opened.
 * Without that plugin both openers answer false and no link is tried. openWhatsApp() goes on to
 * the web page after a refusal or an error, while openSms() tries again only after an error.
 */
#include "reminder_launcher.h"

#include "core/config/build_settings.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/parties/services/reminder_links.h"

namespace tv {

namespace {

UrlLauncherPlugin* urlLauncher()
{
    return PluginRegistry::instance().get<UrlLauncherPlugin>(QLatin1String(plugin_names::urlLauncher));
}

// False when the launcher refused or failed; the failure is noted, never passed on.
QCoro::Task<bool> tryLaunch(UrlLauncherPlugin* launcher, QUrl url)
{
    try {
        // Awaited inside the try, because an error raised while the task runs would otherwise pass
        // this handler by.
        co_return co_await launcher->launch(url);
    } catch (...) {
        notice(QStringLiteral("Reminder link failed: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

} // namespace

QCoro::Task<bool> ReminderLauncher::openWhatsApp(QString digits, QString text)
{
    UrlLauncherPlugin* launcher = urlLauncher();
    if (!launcher)
        co_return false;
    const QUrl app = ReminderLinks::whatsAppApp(digits, text);
    if (co_await tryLaunch(launcher, app))
        co_return true;
    co_return co_await tryLaunch(launcher, whatsAppWebLink(digits, text));
}

QUrl ReminderLauncher::whatsAppWebLink(const QString& digits, const QString& text)
{
    return ReminderLinks::whatsAppWeb(whatsAppChatBase(), digits, text);
}

QCoro::Task<bool> ReminderLauncher::openSms(QString storedPhone, QString text)
{
    UrlLauncherPlugin* launcher = urlLauncher();
    if (!launcher)
        co_return false;
    const QUrl withBody = ReminderLinks::sms(storedPhone, text);
    try {
        co_return co_await launcher->launch(withBody);
    } catch (...) {
        notice(QStringLiteral("Reminder SMS link failed: "), error_hooks::currentExceptionText());
    }
    // C++ allows no co_await inside a catch handler, so the second attempt stands after it. The
    // empty text makes the link without a body.
    const QUrl bare = ReminderLinks::sms(storedPhone, QString());
    co_return co_await tryLaunch(launcher, bare);
}

} // namespace tv
