/*
 * Asks, in a dialog over the host, whether restored records without a business should join the
 * current one, and reports the result in a snack bar. The count comes from the last restore in the
 * backup state, so the restore must have finished before the call. The coroutine suspends twice,
 * for the answer and for the adoption.
 */
#include "unowned_rows_prompt.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/snack_bar.h"
#include "features/backup/state/backup_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

QCoro::Task<> offerToAdoptUnownedRows(QWidget* host)
{
    BackupNotifier& backups = backupProvider();
    const auto& restored = backups.state().lastRestore;
    // No restore on record counts as zero, which ends the call without a dialog.
    const int count = restored ? restored->unownedCount() : 0;
    if (!host || count == 0)
        co_return;
    // The host can be destroyed while the dialog or the adoption is awaited, so it is checked
    // again before the snack bar.
    QPointer<QWidget> where(host);
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Add restored records?")), host);
    dialog->setObjectName("adoptUnownedDialog");
    auto* text = new QLabel(translate(QStringLiteral("%1 restored records belong to no business. Add them to this business?")).arg(count),
                            dialog->panel());
    text->setObjectName("adoptUnownedText");
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    dialog->contentLayout()->addWidget(text);
    KitButton* later = dialog->addAction(translate(QStringLiteral("Not Now")), ButtonKind::text);
    KitButton* add = dialog->addAction(translate(QStringLiteral("Add to This Business")), ButtonKind::filled);
    add->setObjectName("adoptUnownedConfirm");
    QObject::connect(later, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(add, &QPushButton::clicked, dialog, &QDialog::accept);
    // Declining ends here and leaves the records as they are.
    if (!co_await openAndAwaitAccepted(dialog))
        co_return;
    const bool added = co_await backups.adoptUnownedRows();
    if (!where)
        co_return;
    if (added && backups.state().message)
        SnackBar::show(where->window(), translate(*backups.state().message), SnackKind::success);
    else if (backups.state().errorMessage)
        SnackBar::show(where->window(), translate(*backups.state().errorMessage), SnackKind::error);
}

} // namespace tv
