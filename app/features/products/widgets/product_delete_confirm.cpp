/*
 * Asks whether a product should be deleted and words the message for afterwards. The coroutine
 * only reports the answer: deleting the item and showing the message are the caller's work.
 */
#include "product_delete_confirm.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

// The name comes by value, so the coroutine's frame holds its own copy instead of a reference to
// the caller's string.
QCoro::Task<bool> confirmProductDelete(QWidget* host, QString name)
{
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Delete Item?")), host);
    dialog->setObjectName("productDeleteDialog");
    auto* text = new QLabel(translate(QStringLiteral("Move \"%1\" to the Recycle Bin? It can be put back from there for 30 days.")).arg(name), dialog);
    text->setObjectName("productDeleteText");
    // Plain text keeps a name such as "<b>Tea</b>" from being read as markup; it shows exactly as
    // stored.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName("productDeleteCancel");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    KitButton* remove = dialog->addAction(translate(QStringLiteral("Delete")), ButtonKind::danger);
    remove->setObjectName("productDeleteConfirm");
    QObject::connect(remove, &QPushButton::clicked, dialog, &QDialog::accept);
    const bool accepted = co_await openAndAwaitAccepted(dialog);
    co_return accepted;
}

QString productMovedToBinText(const QString& name)
{
    return translate(QStringLiteral("✓ Moved %1 to Recycle Bin")).arg(name);
}

} // namespace tv
