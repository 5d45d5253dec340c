/*
 * Holds the questions asked around signing out and the coroutine that puts them in order.
 * confirmAndSignOut asks for consent, then repeats count and question until no change waits, and
 * only then logs out. Each question builds a dialog whose two buttons merely accept or reject it,
 * and awaits that result. The question about dropping changes is not part of that path;
 * discardAsker wraps it as a callback for others. Any wait can outlast the calling widget, so
 * guarded pointers are checked again afterwards.
 */
#include "sign_out_flow.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "features/auth/state/auth_notifier.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>

#include <memory>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The parameters are taken by value because a coroutine keeps its own copies across a suspension,
// where references could dangle.
QCoro::Task<bool> askWhileShown(QPointer<QWidget> context, int count, QString step, QString goOn)
{
    if (!context)
        co_return false;
    const bool agreed = co_await confirmLosingUnsyncedChanges(context, count, step, goOn);
    // A yes counts only if the widget still exists when the answer arrives.
    co_return agreed && context;
}

} // namespace

std::function<QCoro::Task<bool>(int)> discardAsker(QWidget* context, QString step, QString goOn)
{
    QPointer<QWidget> shown(context);
    // The lambda is not a coroutine itself: it hands copies of its captures to askWhileShown. The
    // returned function may therefore be destroyed while a question is still open.
    return [shown, step, goOn](int count) { return askWhileShown(shown, count, step, goOn); };
}

QCoro::Task<bool> confirmLosingUnsyncedChanges(QWidget* context, int count, QString step, QString goOn)
{
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Lose changes on this PC?")), context);
    dialog->setObjectName("signOutLossDialog");
    dialog->setTitleIcon(IconKind::warning);
    dialog->setFixedCardWidth(400);
    // Whole sentences, so each language keeps its own word order around the count and the step.
    const QString sentence = count == 1 ? translate(QStringLiteral("1 change has not reached the server yet. %1 removes them from this PC. "
                                                                   "Connect to the internet and wait for sync to keep them."))
                                                  .arg(translate(step))
                                        : translate(QStringLiteral("%1 changes have not reached the server yet. %2 removes them from this PC. "
                                                                   "Connect to the internet and wait for sync to keep them."))
                                                  .arg(count)
                                                  .arg(translate(step));
    auto* text = new QLabel(sentence, dialog->panel());
    text->setObjectName("signOutLossText");
    text->setWordWrap(true);
    text->setProperty("tvText", "bodyLarge");
    dialog->contentLayout()->addWidget(text);
    KitButton* keep = dialog->addAction(translate(QStringLiteral("Keep Them")), ButtonKind::text);
    keep->setObjectName("keepSessionButton");
    KitButton* leave = dialog->addAction(translate(goOn), ButtonKind::danger);
    leave->setObjectName("signOutAnywayButton");
    // Neither button does any work of its own; the answer is how the dialog was closed.
    QObject::connect(keep, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(leave, &QPushButton::clicked, dialog, &QDialog::accept);
    co_return co_await openAndAwaitAccepted(dialog);
}

namespace {

// The first, general question; it says nothing about unsynced changes, which are counted only
// after a yes.
QCoro::Task<bool> askToLogout(QWidget* context)
{
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Logout")), context);
    dialog->setObjectName("logoutDialog");
    dialog->setTitleIcon(IconKind::logout);
    dialog->setFixedCardWidth(400);
    auto* text = new QLabel(translate(QStringLiteral("Are you sure you want to logout from this device?")), dialog->panel());
    text->setObjectName("logoutText");
    text->setWordWrap(true);
    text->setProperty("tvText", "bodyLarge");
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    cancel->setObjectName("logoutCancelButton");
    KitButton* logout = dialog->addAction(translate(QStringLiteral("Logout")), ButtonKind::danger);
    logout->setObjectName("logoutConfirmButton");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(logout, &QPushButton::clicked, dialog, &QDialog::accept);
    co_return co_await openAndAwaitAccepted(dialog);
}

} // namespace

// Offers only cancel and sync, with no button to go on and lose the changes. That choice belongs
// to confirmLosingUnsyncedChanges.
QCoro::Task<bool> askToSyncBeforeSignOut(QWidget* context, int count, bool afterTry)
{
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Unsynced changes")), context);
    dialog->setObjectName("unsyncedLogoutDialog");
    dialog->setTitleIcon(IconKind::warning);
    dialog->setFixedCardWidth(420);
    // Whole sentences, so each language keeps its own word order around the count.
    QString sentence = count == 1 ? translate(QStringLiteral("1 change has not been synced yet. Sync it before you logout, so it is not lost."))
                                  : translate(QStringLiteral("%1 changes have not been synced yet. Sync them before you logout, so they are not lost."))
                                        .arg(count);
    // Added from the second round on, so the user learns why the same question is back.
    if (afterTry)
        sentence += QLatin1Char(' ') + translate(QStringLiteral("The last sync did not finish. Check the connection and try again."));
    auto* text = new QLabel(sentence, dialog->panel());
    text->setObjectName("unsyncedLogoutText");
    text->setWordWrap(true);
    text->setProperty("tvText", "bodyLarge");
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    cancel->setObjectName("unsyncedCancelButton");
    KitButton* sync = dialog->addAction(translate(QStringLiteral("Sync now")), ButtonKind::filled);
    sync->setObjectName("unsyncedSyncNowButton");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(sync, &QPushButton::clicked, dialog, &QDialog::accept);
    co_return co_await openAndAwaitAccepted(dialog);
}

QCoro::Task<bool> confirmAndSignOut(QWidget* context)
{
    // The raw context pointer may be used after a wait only while this guard is still set.
    QPointer<QWidget> guard(context);
    QCoro::Task<bool> asking = askToLogout(context);
    const bool agreed = co_await std::move(asking);
    if (!agreed || !guard)
        co_return false;
    auto& auth = authProvider();
    // Pushes first; what is still queued afterwards is counted, one indexed count.
    bool tried = false;
    // Say 3 changes wait: the user is asked with tried false. "Sync now" only starts another
    // round, whose count call pushes again. If 1 is left, the question returns with tried true; at
    // 0 the loop ends. Each round needs a fresh yes, so it cannot spin by itself.
    while (true) {
        QCoro::Task<int> counting = auth.unsyncedChangesBeforeSignOut();
        const int waiting = co_await std::move(counting);
        // Checked before the guard: with nothing waiting, no further dialog is needed, and the
        // agreed sign-out goes on even if the widget has gone.
        if (waiting <= 0)
            break;
        if (!guard)
            co_return false;
        QCoro::Task<bool> syncing = askToSyncBeforeSignOut(context, waiting, tried);
        const bool syncNow = co_await std::move(syncing);
        if (!syncNow || !guard)
            co_return false;
        tried = true;
    }
    QCoro::Task<> signingOut = auth.logout();
    co_await std::move(signingOut);
    // A failed sign-out keeps its reason in the sign-in state and leaves the user where they are.
    const AuthState& after = authProvider().state();
    // Both conditions are needed: a session that is over but left an error message is still
    // reported as false.
    co_return !after.isAuthenticated && !after.errorMessage;
}

} // namespace tv
