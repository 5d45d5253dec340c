#include "entry_pickers.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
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

QCoro::Task<std::optional<LinkedPartyInfo>> pickEntryParty(QWidget* host, EntryPartyLists lists, QColor theme)
{
    QPointer<AppDialog> dialog = pickerDialog(host, QStringLiteral("Select Party/Bank"), theme);
    auto* filter = new QLineEdit;
    filter->setObjectName(QStringLiteral("partyFilter"));
    filter->setPlaceholderText(QStringLiteral("Search party..."));
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("partyList"));
    list->setMinimumHeight(280);
    QList<LinkedPartyInfo> parties;
    const auto addAll = [&](const PartyNames& names, const QString& type, const QString& label) {
        for (const auto& [id, name] : names) {
            parties.append({type, id, name});
            auto* row = new QListWidgetItem(name + QStringLiteral("  ·  ") + label, list);
            row->setData(Qt::UserRole, int(parties.size() - 1));
        }
    };
    addAll(lists.customers, LinkedPartyInfo::kCustomer, QStringLiteral("Customer"));
    addAll(lists.suppliers, LinkedPartyInfo::kSupplier, QStringLiteral("Supplier"));
    addAll(lists.banks, LinkedPartyInfo::kBank, QStringLiteral("Bank"));
    if (list->count() > 0)
        list->setCurrentRow(0);
    QObject::connect(filter, &QLineEdit::textChanged, list, [list](const QString& text) {
        int first = -1;
        for (int i = 0; i < list->count(); ++i) {
            const bool shown = list->item(i)->text().contains(text.trimmed(), Qt::CaseInsensitive);
            list->item(i)->setHidden(!shown);
            if (shown && first < 0)
                first = i;
        }
        list->setCurrentRow(first);
    });
    QObject::connect(filter, &QLineEdit::returnPressed, dialog, &QDialog::accept);
    QObject::connect(list, &QListWidget::itemActivated, dialog, &QDialog::accept);
    dialog->contentLayout()->addWidget(filter);
    dialog->contentLayout()->addWidget(list);
    dialog->setFixedCardWidth(420);
    int chosen = -1;
    QObject::connect(dialog, &QDialog::accepted, list, [&chosen, list] {
        if (QListWidgetItem* row = list->currentItem(); row && !row->isHidden())
            chosen = row->data(Qt::UserRole).toInt();
    });
    if (!co_await openAndAwaitAccepted(dialog) || chosen < 0)
        co_return std::nullopt;
    co_return parties.value(chosen);
}

} // namespace tv
