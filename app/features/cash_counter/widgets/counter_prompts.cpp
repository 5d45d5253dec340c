/*
 * Asks the counter's small questions as coroutines: each builds a dark dialog, ties its buttons to
 * accept and reject, and waits for the answer. Strings are taken by value, so they stay alive in
 * the coroutine while the dialog is open.
 */
#include "counter_prompts.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace tv {

QCoro::Task<std::optional<QString>> askText(QWidget* parent, TextPrompt prompt)
{
    QPointer<AppDialog> dialog = new AppDialog(prompt.title, parent);
    dialog->setObjectName(QLatin1String(prompt.name));
    dialog->setAlwaysDark(true);
    dialog->setFixedCardWidth(360);
    if (!prompt.question.isEmpty())
        dialog->contentLayout()->addWidget(textLabel(prompt.question, "bodyMedium", dialog));
    auto* field = new LabeledField(prompt.field, dialog);
    field->setObjectName(QStringLiteral("counterPromptField"));
    field->setText(prompt.initial);
    dialog->contentLayout()->addWidget(field);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName(QStringLiteral("counterPromptCancel"));
    KitButton* ok = dialog->addAction(prompt.accept, ButtonKind::filled);
    ok->setObjectName(QStringLiteral("counterPromptOk"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    if (QLineEdit* line = field->lineEdit()) {
        QObject::connect(line, &QLineEdit::returnPressed, dialog, &QDialog::accept);
        // The given text starts selected, so typing replaces it: with 12 filled in, typing 5 gives
        // 5 and not 125.
        line->selectAll();
    }
    auto text = std::make_shared<QString>();
    // Copies the text at acceptance, while the field still exists. After the wait only the shared
    // string is read, since the dialog may be gone.
    QObject::connect(dialog, &QDialog::accepted, dialog, [text, field] { *text = field->text(); });
    field->setFocus();
    const bool accepted = co_await openAndAwaitAccepted(dialog);
    if (!accepted)
        co_return std::nullopt;
    co_return *text;
}

QCoro::Task<bool> askToConfirm(QWidget* parent, QString title, QString text, QString danger, const char* name)
{
    QPointer<AppDialog> dialog = new AppDialog(title, parent);
    dialog->setObjectName(QLatin1String(name));
    dialog->setAlwaysDark(true);
    dialog->setFixedCardWidth(360);
    dialog->contentLayout()->addWidget(textLabel(text, "bodyMedium", dialog));
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName(QStringLiteral("counterConfirmCancel"));
    KitButton* ok = dialog->addAction(danger, ButtonKind::danger);
    ok->setObjectName(QStringLiteral("counterConfirmOk"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // Focus starts on Cancel, so a Space pressed without thought turns the question down.
    cancel->setFocus();
    co_return co_await openAndAwaitAccepted(dialog);
}

} // namespace tv
