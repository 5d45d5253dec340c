/*
 * Puts a yes-or-no question in a dialog and returns the answer through a coroutine. The two
 * buttons drive the dialog's reject and accept, and the awaited outcome becomes the returned bool.
 * Nothing is removed here; acting on true is left to the caller.
 */
#include "cashier_editor_remove_confirm.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

QCoro::Task<bool> confirmRemoveCashier(QWidget* parent, QString cashierName)
{
    // The dialog belongs to the parent widget, and the QPointer turns null if the dialog is
    // destroyed while the coroutine waits.
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Remove Cashier \"%1\"?")).arg(cashierName), parent);
    dialog->setObjectName("cashierRemoveConfirm");
    dialog->setTitleIcon(IconKind::warning);
    dialog->setFixedCardWidth(420);
    QLabel* text = textLabel(translate(QStringLiteral("This removes the cashier slot and revokes their 4-digit pairing PIN so they can no longer "
                                                      "log into POS. Past sales bills remain safely in history.")),
                             "bodyMedium", dialog->panel());
    text->setObjectName("cashierRemoveConfirmText");
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName("cashierRemoveConfirmCancel");
    KitButton* remove = dialog->addAction(translateLabel(QStringLiteral("Remove & Revoke PIN")), ButtonKind::danger);
    remove->setObjectName("cashierRemoveConfirmOk");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(remove, &QPushButton::clicked, dialog, &QDialog::accept);
    // Focus starts on Cancel, so a Space pressed without reading turns the removal down.
    cancel->setFocus();
    auto answering = openAndAwaitAccepted(dialog);
    const bool confirmed = co_await answering;
    co_return confirmed;
}

} // namespace tv
