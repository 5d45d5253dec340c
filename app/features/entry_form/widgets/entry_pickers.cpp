#include "entry_pickers.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

QPointer<AppDialog> pickerDialog(QWidget* host, const QString& title, const QColor& theme)
{
    QPointer<AppDialog> dialog = new AppDialog(title, host);
    dialog->titleLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(theme.name()));
    KitButton* cancel = dialog->addAction(QStringLiteral("CANCEL"));
    KitButton* ok = dialog->addAction(QStringLiteral("OK"), ButtonKind::filled);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

} // namespace

QCoro::Task<std::optional<QDate>> pickEntryDate(QWidget* host, QDate initial, QDate last, QColor theme)
{
    QPointer<AppDialog> dialog = pickerDialog(host, QStringLiteral("Select date"), theme);
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("entryDateCalendar"));
    calendar->setDateRange(QDate(2020, 1, 1), last);
    calendar->setSelectedDate(initial);
    calendar->setGridVisible(false);
    dialog->contentLayout()->addWidget(calendar);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    QDate picked;
    QObject::connect(dialog, &QDialog::accepted, calendar, [&picked, calendar] { picked = calendar->selectedDate(); });
    if (!co_await openAndAwaitAccepted(dialog) || !picked.isValid())
        co_return std::nullopt;
    co_return picked;
}

QCoro::Task<std::optional<QTime>> pickEntryTime(QWidget* host, QTime initial, QColor theme)
{
    QPointer<AppDialog> dialog = pickerDialog(host, QStringLiteral("Select time"), theme);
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
