/*
 * Builds a two-button question over a screen and turns its outcome into an awaitable bool. The
 * widgets are named and wired first, and only then does the coroutine wait on the dialog.
 */
#include "demo_load_dialog.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

QCoro::Task<bool> askToLoadDemo(QWidget* screen, DemoLoadQuestion question)
{
    // Becomes null if the dialog is destroyed while the coroutine is suspended, where a plain
    // pointer would dangle.
    QPointer<AppDialog> dialog = new AppDialog(question.title, screen);
    dialog->setObjectName(question.name + QStringLiteral("Dialog"));
    dialog->setFixedCardWidth(420);
    auto* text = new QLabel(question.text, dialog->panel());
    text->setObjectName(question.name + QStringLiteral("Text"));
    text->setWordWrap(true);
    text->setProperty("tvText", "bodyLarge");
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(question.cancelLabel, ButtonKind::text);
    cancel->setObjectName(question.name + QStringLiteral("Cancel"));
    KitButton* load = dialog->addAction(question.loadLabel, ButtonKind::filled);
    load->setObjectName(question.name + QStringLiteral("Load"));
    // The awaited answer rests on these two results: accept gives true, reject gives false.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(load, &QPushButton::clicked, dialog, &QDialog::accept);
    co_return co_await openAndAwaitAccepted(dialog);
}

} // namespace tv
