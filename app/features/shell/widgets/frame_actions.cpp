/*
 * Gives the shell's menus one set of static entry points that open dialogs and sheets over the
 * widget passed in. The Multi-Device sheet is reached through a replaceable callback held for the
 * whole process, so it has to be set before its entry can do anything. Logging out is a coroutine
 * that hands the work to the shared sign-out and changes the route afterwards.
 */
#include "frame_actions.h"

#include "business_selection_sheet.h"
#include "core/offline/sync_engine.h"
#include "core/routing/router_provider.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/state/auth_notifier.h"
#include "features/auth/widgets/sign_out_flow.h"
#include "features/auth/widgets/user_profile_editor_dialog.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace tv {

namespace {
FrameActions::Opener& multiDevice()
{
    // Built on first use, so it can be set during startup whatever the order of static
    // initialisation. It starts out empty.
    static FrameActions::Opener opener;
    return opener;
}
} // namespace

void FrameActions::setMultiDeviceOpener(Opener opener)
{
    multiDevice() = std::move(opener);
}

bool FrameActions::hasMultiDeviceOpener()
{
    return bool(multiDevice());
}

void FrameActions::openMultiDevice(QWidget* context)
{
    // Calling an empty std::function would throw, so without an opener this does nothing.
    if (auto& open = multiDevice())
        open(context);
}

void FrameActions::openProfileEditor(QWidget* context)
{
    showUserProfileEditorDialog(context);
}

void FrameActions::openBusinessSheet(QWidget* context)
{
    BusinessSelectionSheet::show(context);
}

QString FrameActions::logoutQuestion(int unsent)
{
    if (unsent <= 0)
        return translate(QStringLiteral("Are you sure you want to logout of Talvoro on this device?"));
    if (unsent == 1)
        return translate(QStringLiteral("1 change made on this PC has not reached the server yet. Send them before you logout, or they are lost."));
    // The count is filled in after translate, so the text handed to translate is the same for 2
    // changes as for 200.
    return translate(QStringLiteral("%1 changes made on this PC have not reached the server yet. Send them before you logout, or they are lost."))
        .arg(unsent);
}

QCoro::Task<> FrameActions::confirmLogout(QWidget* context)
{
    // The one sign-out every screen shares: it asks, hands over what is unsynced and never drops it.
    QCoro::Task<bool> signingOut = confirmAndSignOut(context);
    const bool signedOut = co_await std::move(signingOut);
    if (signedOut)
        routerProvider().go(QStringLiteral("/login"));
}

} // namespace tv
