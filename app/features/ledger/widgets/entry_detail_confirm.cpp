/*
 * Asks a yes/no question in a dialog and completes with whether it was accepted. The public
 * functions supply the texts; confirm() builds the dialog, wires its two buttons and awaits the
 * answer.
 */
#include "entry_detail_confirm.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The strings are taken by value so that they live in the coroutine's frame while the question is
// open. Title, question and yes are shown as given, so callers translate them first.
QCoro::Task<bool> confirm(QWidget* host, QString title, QString question, QString yes)
{
    // The QPointer turns null, rather than dangling, if the dialog is deleted while the question
    // is open.
    QPointer<AppDialog> dialog = new AppDialog(title, host);
    dialog->setObjectName(QStringLiteral("entryConfirm"));
    dialog->contentLayout()->addWidget(textLabel(question, "bodyMedium", dialog));
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("CANCEL")));
    cancel->setObjectName(QStringLiteral("confirmCancel"));
    KitButton* ok = dialog->addAction(yes, ButtonKind::danger);
    ok->setObjectName(QStringLiteral("confirmOk"));
    QFont bold = ok->font();
    bold.setBold(true);
    ok->setFont(bold);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->setFixedCardWidth(380);
    // The safe answer has the keys first.
    cancel->setFocus();
    co_return co_await openAndAwaitAccepted(dialog);
}

} // namespace

QCoro::Task<bool> confirmEntryDelete(QWidget* host)
{
    co_return co_await confirm(host, translate(QStringLiteral("Delete Entry")), translate(kEntryDeleteQuestion), translate(QStringLiteral("DELETE")));
}

QCoro::Task<bool> confirmEntryDelete(QWidget* host, QString title, QString question)
{
    // Only the button's text is translated here; title and question must arrive in the reader's
    // language.
    QCoro::Task<bool> asking = confirm(host, std::move(title), std::move(question), translate(QStringLiteral("DELETE")));
    co_return co_await std::move(asking);
}

QCoro::Task<bool> confirmAttachmentRemoval(QWidget* host)
{
    co_return co_await confirm(host, translate(QStringLiteral("Remove Attachment")), translate(QStringLiteral("Are you sure you want to remove this attachment?")),
                               translate(QStringLiteral("REMOVE")));
}

} // namespace tv
