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
    return translate(QStringLiteral("%1 changes made on this PC have not reached the server yet. Send them before you logout, or they are lost."))
        .arg(unsent);
}

QCoro::Task<> FrameActions::confirmLogout(QWidget* context)
{
    QPointer<QWidget> shown(context);
    // Counted before asking: the question says what a sign-out would lose.
    const int unsent = SyncEngine::instance().unsyncedCount();
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Logout")), context);
    dialog->setObjectName("logoutDialog");
    dialog->setTitleIcon(unsent > 0 ? IconKind::warning : IconKind::logout);
    dialog->setFixedCardWidth(420);
    auto* text = new QLabel(logoutQuestion(unsent), dialog->panel());
    text->setObjectName("logoutText");
    text->setWordWrap(true);
    text->setProperty("tvText", "bodyLarge");
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    cancel->setObjectName("logoutCancelButton");
    bool sendFirst = false;
    if (unsent > 0) {
        KitButton* send = dialog->addAction(translate(QStringLiteral("Send First")), ButtonKind::filled);
        send->setObjectName("logoutSendFirstButton");
        QObject::connect(send, &QPushButton::clicked, dialog, [&sendFirst, dialog] {
            sendFirst = true;
            dialog->accept();
        });
    }
    KitButton* logout = dialog->addAction(translate(unsent > 0 ? QStringLiteral("Logout Anyway") : QStringLiteral("Logout")), ButtonKind::danger);
    logout->setObjectName("logoutConfirmButton");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(logout, &QPushButton::clicked, dialog, &QDialog::accept);
    const bool confirmed = co_await openAndAwaitAccepted(dialog);
    if (!confirmed || !shown)
        co_return;
    if (sendFirst) {
        const int left = co_await authProvider().unsyncedChangesBeforeSignOut();
        if (!shown)
            co_return;
        if (left > 0) {
            // Nothing is signed out: the changes stay queued until they can go.
            const QString why = translate(SyncEngine::instance().sessionEnded() ? SyncEngine::kSessionEndedText
                                                                                : QStringLiteral("Check the connection and try again."));
            const QString notSent = left == 1 ? translate(QStringLiteral("1 change was not sent; you are still signed in. "))
                                              : translate(QStringLiteral("%1 changes were not sent; you are still signed in. ")).arg(left);
            SnackBar::show(shown, notSent + why, SnackKind::error);
            co_return;
        }
        co_await authProvider().logout();
    } else if (unsent > 0) {
        // The owner chose to lose them, knowing how many.
        co_await authProvider().logout();
    } else if (!co_await confirmAndSignOut(shown)) {
        // The sign-out itself asks again only when changes would be lost.
        co_return;
    }
    if (shown)
        routerProvider().go(QStringLiteral("/login"));
}

} // namespace tv
