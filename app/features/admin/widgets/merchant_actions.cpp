/*
 * Carries out the console's merchant commands: flipping a block through the backend, and adding or
 * removing rows in the store's own list. Toggling and deleting have to wait, for the backend or
 * for an answer, so they run as detached coroutines that hold their own copy of the merchant.
 * Adding is handled entirely inside its dialog's click handler. Outcomes are shown as snacks, and
 * for the two list changes they are judged by reading the store again after the call.
 */
#include "merchant_actions.h"

#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "features/admin/screens/console_view.h"
#include "features/admin/state/admin_notifier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tv::admin {

namespace {

// Compares by id, since names need not be unique. Used after a removal to see whether the row
// really left the list.
bool merchantActionsListed(const AdminNotifier& store, const QString& id)
{
    const auto& merchants = store.state().merchants;
    return std::any_of(merchants.begin(), merchants.end(), [&](const AdminMerchant& m) { return m.id == id; });
}

// The merchant is taken by value because the caller's object, such as a tile's current merchant,
// may be bound to another one before the backend answers.
QCoro::Task<> merchantActionsToggle(ConsoleFrame& frame, AdminMerchant merchant)
{
    QPointer<QWidget> console = frame.consoleWidget();
    // The list of ids being saved doubles as a lock: a second toggle of the same merchant returns
    // quietly until the first has finished.
    if (frame.fields().merchantStatusSaving.contains(merchant.id))
        co_return;
    frame.fields().merchantStatusSaving.append(merchant.id);
    frame.fieldsChanged();
    QCoro::Task<AdminSaveResult> saving = frame.store().toggleMerchantStatus(merchant.id);
    const AdminSaveResult result = co_await std::move(saving);
    // With the console gone the frame may be gone too, so not even the saving mark is touched.
    if (!console)
        co_return;
    // The mark is taken off before the result is looked at, so a refusal also makes the merchant
    // available for another try.
    frame.fields().merchantStatusSaving.removeAll(merchant.id);
    frame.fieldsChanged();
    if (result.ok)
        co_return;
    // The row still shows the status the backend holds; say why it did not change.
    const QString why = result.error.isEmpty() ? QStringLiteral("the backend did not take the change") : result.error;
    // The copy still has the status from before the attempt, which tells what was tried: a blocked
    // merchant was being unblocked, so it is "still blocked"; otherwise a block failed.
    const QString text = merchant.isBlocked() ? QStringLiteral("%1 is still blocked: %2") : QStringLiteral("%1 was not blocked: %2");
    // Passing both values in one arg() call fills the places in a single pass. With chained calls,
    // a merchant named "%2 Shop" would have its own "%2" replaced by the reason.
    frame.showSnack(text.arg(merchant.name, why), ConsoleSnack::error);
}

// The merchant is copied into the coroutine, so the name and id stay those of the row that was
// clicked, whatever the list does while the question is open.
QCoro::Task<> merchantActionsConfirmDelete(ConsoleFrame& frame, AdminMerchant merchant)
{
    QPointer<QWidget> console = frame.consoleWidget();
    QPointer<AppDialog> dialog = new AppDialog(QStringLiteral("Delete %1?").arg(merchant.name), console);
    dialog->setObjectName("deleteMerchantDialog");
    dialog->setAlwaysDark(frame.palette().dark);
    dialog->setFixedCardWidth(420);
    // The console has no way to delete an account: it can only take the row off its own list.
    auto* text = new QLabel(QStringLiteral("This takes the merchant off the console's list only. The account is not deleted "
                                           "and is shown again after the next refresh."),
                            dialog->panel());
    text->setObjectName("deleteMerchantText");
    text->setWordWrap(true);
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(QStringLiteral("Cancel"), ButtonKind::text);
    cancel->setObjectName("deleteMerchantCancel");
    KitButton* remove = dialog->addAction(QStringLiteral("Delete"), ButtonKind::danger);
    remove->setObjectName("deleteMerchantConfirm");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(remove, &QPushButton::clicked, dialog, &QDialog::accept);
    QCoro::Task<bool> asking = openAndAwaitAccepted(dialog);
    const bool accepted = co_await std::move(asking);
    // Must come before the frame is used again, as the console can close while the question waits.
    if (!accepted || !console)
        co_return;
    frame.store().deleteMerchant(merchant.id);
    // deleteMerchant's outcome is read from the list itself, and success is claimed only if the id
    // is no longer there.
    if (merchantActionsListed(frame.store(), merchant.id)) {
        frame.showSnack(QStringLiteral("Merchant %1 is still in the list.").arg(merchant.name), ConsoleSnack::error);
        co_return;
    }
    frame.showSnack(QStringLiteral("Merchant %1 taken off this list until the next refresh. No account was deleted.").arg(merchant.name),
                    ConsoleSnack::success);
}

// Adds a caption with an input under it to the dialog. Both belong to the dialog's panel, so the
// returned pointer is valid as long as the dialog and must not be deleted by the caller.
QLineEdit* merchantActionsField(AppDialog& dialog, const ConsolePalette& palette, const QString& label, const char* name)
{
    auto* caption = new QLabel(label, dialog.panel());
    caption->setStyleSheet(QStringLiteral("font-weight: 600;"));
    auto* field = new QLineEdit(dialog.panel());
    field->setObjectName(name);
    field->setPlaceholderText(label);
    field->setStyleSheet(palette.fieldStyle());
    dialog.contentLayout()->addWidget(caption);
    dialog.contentLayout()->addWidget(field);
    return field;
}

} // namespace

QString merchantInitial(const QString& name)
{
    // For "amina" this gives "A"; an empty name gives an empty string and thus a blank circle.
    return name.isEmpty() ? QString() : name.left(1).toUpper();
}

void toggleMerchantBlock(ConsoleFrame& frame, const AdminMerchant& merchant)
{
    // The merchant is copied into the coroutine at the call, so the reference need not outlive
    // this function.
    startDetached(merchantActionsToggle(frame, merchant));
}

void confirmDeleteMerchant(ConsoleFrame& frame, const AdminMerchant& merchant)
{
    startDetached(merchantActionsConfirmDelete(frame, merchant));
}

void showAddMerchantDialog(ConsoleFrame& frame)
{
    QPointer<QWidget> console = frame.consoleWidget();
    auto* dialog = new AppDialog(QStringLiteral("Add New Merchant"), console);
    dialog->setObjectName("addMerchantDialog");
    dialog->setAlwaysDark(frame.palette().dark);
    dialog->setFixedCardWidth(420);
    QLineEdit* name = merchantActionsField(*dialog, frame.palette(), QStringLiteral("Merchant Name"), "addMerchantName");
    QLineEdit* phone = merchantActionsField(*dialog, frame.palette(), QStringLiteral("Phone Number"), "addMerchantPhone");
    KitButton* cancel = dialog->addAction(QStringLiteral("Cancel"), ButtonKind::text);
    cancel->setObjectName("addMerchantCancel");
    KitButton* add = dialog->addAction(QStringLiteral("Add Merchant"), ButtonKind::filled);
    add->setObjectName("addMerchantConfirm");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    // The dialog is the connection's context and the parent of both fields, so the raw pointers
    // are valid whenever this handler runs. The console is watched separately because the frame
    // depends on it.
    QObject::connect(add, &QPushButton::clicked, dialog, [&frame, console, dialog, name, phone] {
        if (!console)
            return;
        // Kept exactly as typed; only an empty field holds the dialog open.
        const QString n = name->text();
        const QString p = phone->text();
        if (n.isEmpty() || p.isEmpty()) {
            frame.showSnack(QStringLiteral("Enter the merchant's name and phone number."), ConsoleSnack::missing);
            return;
        }
        // The size is noted first so that the addition can be verified. With 5 merchants before,
        // the list must then hold at least 6 and begin with exactly the typed name and phone;
        // otherwise the dialog stays open with the input.
        const qsizetype before = frame.store().state().merchants.size();
        frame.store().addMerchant(n, p);
        const auto& after = frame.store().state().merchants;
        if (after.size() <= before || after.first().name != n || after.first().phone != p) {
            frame.showSnack(QStringLiteral("Merchant \"%1\" was not added to the list.").arg(n), ConsoleSnack::error);
            return;
        }
        // Accepting triggers deleteLater, which waits for the event loop, so the rest of this
        // handler still runs; the message uses the local copy of the name.
        dialog->accept();
        frame.showSnack(QStringLiteral("Merchant \"%1\" added to this list only. Shown in this list until the next refresh.").arg(n),
                        ConsoleSnack::success);
    });
    dialog->open();
    name->setFocus();
}

} // namespace tv::admin
