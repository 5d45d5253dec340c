/*
 * Hands share links to the launcher plugin and maps a linked party to the route of its ledger.
 * Both share functions run a detached coroutine that awaits launchShare and then reports on the
 * page if it still exists. They differ in what a thrown exception leads to: silence for SMS, a
 * message with its text for WhatsApp.
 */
#include "entry_detail_actions.h"

#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/utils/async.h"
#include "core/widgets/snack_bar.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace tv {

namespace {

// Opens a share link in its messaging application; false when there is none for it.
QCoro::Task<bool> launchShare(QUrl link)
{
    // A missing plugin and a link the system cannot open give the same false, so callers need one
    // message for both.
    auto* launcher = PluginRegistry::instance().get<UrlLauncherPlugin>(QLatin1String(plugin_names::urlLauncher));
    if (!launcher || !launcher->canLaunch(link))
        co_return false;
    co_return co_await launcher->launch(link);
}

} // namespace

void shareBySms(QWidget* page, QUrl link)
{
    // The lambda captures nothing: page and link come in as parameters, which the coroutine keeps
    // in its own frame after the lambda object itself is gone.
    startDetached([](QPointer<QWidget> self, QUrl link) -> QCoro::Task<> {
        bool opened = true;
        try {
            opened = co_await launchShare(link);
        } catch (const std::exception&) {
            // The SMS share stays quiet about a failing platform.
            co_return;
        }
        if (self && !opened)
            SnackBar::show(self->window(), translate(QStringLiteral("Could not launch SMS")), SnackKind::error);
    }(page, std::move(link)));
}

void shareByWhatsApp(QWidget* page, QUrl link)
{
    startDetached([](QPointer<QWidget> self, QUrl link) -> QCoro::Task<> {
        bool opened = true;
        QString error;
        try {
            opened = co_await launchShare(link);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // The page may be deleted during the await; the QPointer is null then and there is no
        // window to show a message on.
        if (!self)
            co_return;
        if (!error.isEmpty())
            SnackBar::show(self->window(), translate(QStringLiteral("Error: %1")).arg(error), SnackKind::error);
        else if (!opened)
            SnackBar::show(self->window(), translate(QStringLiteral("Could not launch WhatsApp")), SnackKind::error);
    }(page, std::move(link)));
}

std::optional<QString> linkedLedgerRoute(const LinkedPartyInfo& party)
{
    // An absent id and an empty one count alike: there is no ledger to open.
    if (!party.id || party.id->isEmpty())
        return std::nullopt;
    if (party.type == LinkedPartyInfo::kCustomer)
        return QStringLiteral("/customer-detail");
    if (party.type == LinkedPartyInfo::kSupplier)
        return QStringLiteral("/supplier-detail");
    if (party.type == LinkedPartyInfo::kBank)
        return QStringLiteral("/bank-detail");
    return std::nullopt;
}

} // namespace tv
