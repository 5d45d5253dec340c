/*
 * Builds a one-button message over a window and returns without waiting for the answer.
 */
#include "device_logged_out_dialog.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "l10n/translate.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

void showDeviceLoggedOutDialog(QWidget* window, const QString& text)
{
    if (!window)
        return;
    auto* dialog = new AppDialog(translate(QStringLiteral("Device Logged Out")), window);
    dialog->setObjectName("deviceLoggedOutDialog");
    dialog->setDismissible(false);
    // open() returns at once and nobody keeps the pointer, so the dialog has to delete itself when
    // it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The text is passed through translate() here, so callers hand it over untranslated.
    auto* message = new QLabel(translate(text), dialog);
    message->setObjectName("deviceLoggedOutMessage");
    message->setWordWrap(true);
    message->setProperty("tvText", "bodyLarge");
    dialog->contentLayout()->addWidget(message);
    KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
    ok->setObjectName("deviceLoggedOutOk");
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->open();
}

} // namespace tv
