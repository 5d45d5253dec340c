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

QCoro::Task<bool> askWhileShown(QPointer<QWidget> context, int count, QString step, QString goOn)
{
    if (!context)
        co_return false;
    const bool agreed = co_await confirmLosingUnsyncedChanges(context, count, step, goOn);
    co_return agreed && context;
}

} // namespace

std::function<QCoro::Task<bool>(int)> discardAsker(QWidget* context, QString step, QString goOn)
{
    QPointer<QWidget> shown(context);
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
    QObject::connect(keep, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(leave, &QPushButton::clicked, dialog, &QDialog::accept);
    co_return co_await openAndAwaitAccepted(dialog);
}

QCoro::Task<bool> confirmAndSignOut(QWidget* context)
{
    QPointer<QWidget> guard(context);
    auto& auth = authProvider();
    const int waiting = co_await auth.unsyncedChangesBeforeSignOut();
    if (waiting > 0) {
        if (!guard)
            co_return false;
        const QString step = QStringLiteral("Signing out");
        const QString goOn = QStringLiteral("Sign Out Anyway");
        if (!co_await confirmLosingUnsyncedChanges(context, waiting, step, goOn))
            co_return false;
    }
    co_await auth.logout();
    co_return true;
}

} // namespace tv
