#include "frame_actions.h"

#include "business_selection_sheet.h"
#include "core/routing/router_provider.h"
#include "core/widgets/app_dialog.h"
#include "features/auth/widgets/sign_out_flow.h"
#include "features/auth/widgets/user_profile_editor_dialog.h"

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

QCoro::Task<> FrameActions::confirmLogout(QWidget* context)
{
    QPointer<QWidget> shown(context);
    QPointer<AppDialog> dialog = new AppDialog(QStringLiteral("Logout"), context);
    dialog->setObjectName("logoutDialog");
    dialog->setTitleIcon(IconKind::logout);
    dialog->setFixedCardWidth(400);
    auto* text = new QLabel(QStringLiteral("Are you sure you want to logout of Talvoro on this device?"), dialog->panel());
    text->setWordWrap(true);
    text->setProperty("tvText", "bodyLarge");
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(QStringLiteral("Cancel"), ButtonKind::text);
    cancel->setObjectName("logoutCancelButton");
    KitButton* logout = dialog->addAction(QStringLiteral("Logout"), ButtonKind::danger);
    logout->setObjectName("logoutConfirmButton");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(logout, &QPushButton::clicked, dialog, &QDialog::accept);
    const bool confirmed = co_await openAndAwaitAccepted(dialog);
    if (!confirmed || !shown)
        co_return;
    // The sign-out itself asks again only when changes would be lost.
    if (!co_await confirmAndSignOut(shown))
        co_return;
    if (shown)
        routerProvider().go(QStringLiteral("/login"));
}

} // namespace tv
