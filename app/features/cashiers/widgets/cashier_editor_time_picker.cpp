/*
 * Shows a time field in a dialog and returns the picked time through a coroutine. The accepted
 * signal copies the field's value into shared storage, which the coroutine reads after its wait,
 * so the result does not depend on the field still existing then.
 */
#include "cashier_editor_time_picker.h"

#include "core/widgets/app_dialog.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace tv {

QCoro::Task<std::optional<QTime>> pickCashierSlotTime(QWidget* host, QTime initial, bool isStart)
{
    QPointer<AppDialog> dialog = new AppDialog(isStart ? translate(QStringLiteral("Slot starts at")) : translate(QStringLiteral("Slot ends at")), host);
    dialog->setObjectName("cashierTimePicker");
    dialog->setFixedCardWidth(320);
    auto* edit = new QTimeEdit(initial, dialog->panel());
    edit->setObjectName("cashierTimeEdit");
    // Only the display is 12-hour: 16:00 shows as 04:00 PM and is still returned as 16:00.
    edit->setDisplayFormat(QStringLiteral("hh:mm AP"));
    edit->setLayoutDirection(Qt::LeftToRight);
    dialog->contentLayout()->addWidget(edit);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName("cashierTimeCancel");
    KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
    ok->setObjectName("cashierTimeOk");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto picked = std::make_shared<QTime>();
    // A default QTime is invalid, so the check after the wait yields no time unless this handler
    // ran.
    QObject::connect(dialog, &QDialog::accepted, edit, [picked, edit] { *picked = edit->time(); });
    edit->setFocus();
    auto answering = openAndAwaitAccepted(dialog);
    const bool accepted = co_await answering;
    if (!accepted || !picked->isValid())
        co_return std::nullopt;
    // Rebuilding from hour and minute drops seconds the initial time may have carried: 08:00:30
    // becomes 08:00.
    co_return QTime(picked->hour(), picked->minute());
}

} // namespace tv
