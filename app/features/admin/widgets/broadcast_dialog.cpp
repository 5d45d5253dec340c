/*
 * Shows a dialog in which the operator types an announcement, and saves it in a detached
 * coroutine. Pressing Broadcast starts the save, which first asks for confirmation if the text is
 * empty, then goes through the store and either closes the dialog or leaves it open with an error.
 * The dialog's handlers and a running save share one BroadcastDialogParts: the shared_ptr keeps it
 * alive, and its QPointers turn null when the widgets are destroyed.
 */
#include "broadcast_dialog.h"

#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "features/admin/screens/console_view.h"
#include "features/admin/state/admin_notifier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace tv::admin {

namespace {

// What the dialog's save holds: whether one runs, and the controls it keeps waiting.
struct BroadcastDialogParts {
    QPointer<AppDialog> dialog;
    QPointer<QPlainTextEdit> text;
    QPointer<KitButton> send;
    bool saving = false;

    // Locks the controls while this dialog's save runs or the state reports a configuration save.
    // Both must be over before editing resumes, so this is called again whenever either may have
    // changed.
    void enable(const AdminState& state)
    {
        const bool wait = saving || state.isSavingConfig;
        if (send)
            send->setEnabled(!wait);
        // Read-only instead of disabled, so the text can still be selected while waiting.
        if (text)
            text->setReadOnly(wait);
    }
};

// Clear accepts the dialog and Cancel rejects it; the awaited answer is true for acceptance.
QCoro::Task<bool> broadcastDialogConfirmClear(QWidget* parent, bool dark)
{
    QPointer<AppDialog> ask = new AppDialog(QStringLiteral("Clear the announcement?"), parent);
    ask->setObjectName("clearAnnouncementDialog");
    ask->setAlwaysDark(dark);
    ask->setFixedCardWidth(400);
    auto* text = new QLabel(QStringLiteral("The message is empty. Broadcasting it removes the current announcement for all users."),
                            ask->panel());
    text->setWordWrap(true);
    ask->contentLayout()->addWidget(text);
    KitButton* cancel = ask->addAction(QStringLiteral("Cancel"), ButtonKind::text);
    cancel->setObjectName("clearAnnouncementCancel");
    KitButton* clear = ask->addAction(QStringLiteral("Clear"), ButtonKind::danger);
    clear->setObjectName("clearAnnouncementConfirm");
    QObject::connect(cancel, &QPushButton::clicked, ask, &QDialog::reject);
    QObject::connect(clear, &QPushButton::clicked, ask, &QDialog::accept);
    QCoro::Task<bool> asking = openAndAwaitAccepted(ask);
    co_return co_await std::move(asking);
}

// The shared_ptr is taken by value so the coroutine owns a share of the parts and can outlive the
// dialog.
QCoro::Task<> broadcastDialogSend(ConsoleFrame& frame, std::shared_ptr<BroadcastDialogParts> parts)
{
    // The frame is a plain reference and cannot tell whether it still exists. The console widget
    // is watched in its place and tested after each co_await before the frame is used.
    QPointer<QWidget> console = frame.consoleWidget();
    if (!parts->text || parts->saving)
        co_return;
    // Saved exactly as typed, blanks included.
    const QString message = parts->text->toPlainText();
    // Only a text of length zero asks; a single blank is not empty and is saved without a
    // question.
    if (message.isEmpty()) {
        QCoro::Task<bool> asking = broadcastDialogConfirmClear(parts->dialog, frame.palette().dark);
        const bool clear = co_await std::move(asking);
        // The announcement dialog may have been closed while the question was open, which counts
        // as giving up.
        if (!clear || !console || !parts->dialog)
            co_return;
    }
    parts->saving = true;
    parts->enable(frame.store().state());
    QCoro::Task<AdminSaveResult> saving = frame.store().setBroadcastMessage(message);
    const AdminSaveResult result = co_await std::move(saving);
    if (!console)
        co_return;
    // Released before the result is examined, so a refused save can be tried again at once.
    parts->saving = false;
    parts->enable(frame.store().state());
    if (!result.ok) {
        // The dialog stays open with the text, so nothing typed is lost.
        const QString why = result.error.isEmpty() ? QStringLiteral("the backend did not take it") : result.error;
        frame.showSnack(QStringLiteral("Announcement not saved: %1").arg(why), ConsoleSnack::error);
        co_return;
    }
    // Cancel stays enabled during a save, so the dialog may already be gone. The save went on
    // regardless, and its outcome is still reported.
    if (parts->dialog)
        parts->dialog->accept();
    frame.showSnack(QStringLiteral("Broadcast announcement synced to all users!"), ConsoleSnack::success);
}

} // namespace

void openBroadcastDialog(ConsoleFrame& frame)
{
    auto parts = std::make_shared<BroadcastDialogParts>();
    auto* dialog = new AppDialog(QStringLiteral("Broadcast System Announcement"), frame.consoleWidget());
    parts->dialog = dialog;
    dialog->setObjectName("broadcastDialog");
    dialog->setAlwaysDark(frame.palette().dark);
    dialog->setFixedCardWidth(460);
    auto* text = new QPlainTextEdit(dialog->panel());
    parts->text = text;
    text->setObjectName("broadcastText");
    text->setPlaceholderText(QStringLiteral("Enter announcement message to display to all app users..."));
    text->setStyleSheet(frame.palette().fieldStyle());
    // Three lines in sight; a longer text scrolls.
    text->setFixedHeight(text->fontMetrics().lineSpacing() * 3 + 24);
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(QStringLiteral("Cancel"), ButtonKind::text);
    cancel->setObjectName("broadcastCancel");
    KitButton* send = dialog->addAction(QStringLiteral("Broadcast"), ButtonKind::filled);
    send->setObjectName("broadcastConfirm");
    parts->send = send;
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Finished is emitted for accept and reject alike, so either way out frees the dialog and its
    // child widgets.
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    QObject::connect(send, &QPushButton::clicked, dialog, [&frame, parts] { startDetached(broadcastDialogSend(frame, parts)); });
    // Another save of the configuration (a banner edit) holds the button too.
    QObject::connect(&frame.store(), &Notifier::changed, dialog, [&frame, parts] { parts->enable(frame.store().state()); });
    // A configuration save may already be running when the dialog opens, and no change signal has
    // reported it to this dialog.
    parts->enable(frame.store().state());
    dialog->open();
    text->setFocus();
}

} // namespace tv::admin
