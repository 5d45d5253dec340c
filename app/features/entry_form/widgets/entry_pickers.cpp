#include "entry_pickers.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

QPointer<AppDialog> pickerDialog(QWidget* host, const QString& title, const QColor& theme)
{
    QPointer<AppDialog> dialog = new AppDialog(title, host);
    dialog->titleLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(theme.name()));
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("CANCEL")));
    KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

} // namespace

QCoro::Task<std::optional<QDate>> pickEntryDate(QWidget* host, QDate initial, QDate last, QColor theme)
{
    QPointer<AppDialog> dialog = pickerDialog(host, translate(QStringLiteral("Select date")), theme);
    // Named: temporaries inside a co_await expression are not safe under g++ 12.
    QCoro::Task<std::optional<QDate>> pick = pickDayIn(dialog, QStringLiteral("entryDateCalendar"), initial, QDate(2020, 1, 1), last);
    std::optional<QDate> picked = co_await std::move(pick);
    co_return picked;
}

QCoro::Task<std::optional<QTime>> pickEntryTime(QWidget* host, QTime initial, QColor theme)
{
    QPointer<AppDialog> dialog = pickerDialog(host, translate(QStringLiteral("Select time")), theme);
    auto* edit = new QTimeEdit(initial);
    edit->setObjectName(QStringLiteral("entryTimeEdit"));
    edit->setDisplayFormat(QStringLiteral("h:mm AP"));
    dialog->contentLayout()->addWidget(edit);
    QTime picked;
    QObject::connect(dialog, &QDialog::accepted, edit, [&picked, edit] { picked = edit->time(); });
    if (!co_await openAndAwaitAccepted(dialog) || !picked.isValid())
        co_return std::nullopt;
    co_return QTime(picked.hour(), picked.minute());
}

} // namespace tv
