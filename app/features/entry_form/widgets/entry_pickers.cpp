#include "entry_pickers.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "features/products/models/product_model.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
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

QCoro::Task<std::optional<TransactionItem>> pickItemLine(QWidget* host, QList<ProductModel> products, QColor theme)
{
    QPointer<AppDialog> dialog = pickerDialog(host, QStringLiteral("Add Item"), theme);
    auto* product = new QComboBox;
    product->setObjectName(QStringLiteral("itemProduct"));
    product->addItem(QStringLiteral("Custom item"));
    for (const ProductModel& p : products)
        product->addItem(p.name);
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("itemName"));
    name->setPlaceholderText(QStringLiteral("Item name"));
    auto* quantity = new QDoubleSpinBox;
    quantity->setObjectName(QStringLiteral("itemQuantity"));
    quantity->setRange(0, 1e6);
    quantity->setDecimals(3);
    quantity->setValue(1);
    quantity->setPrefix(QStringLiteral("Qty "));
    auto* rate = new QDoubleSpinBox;
    rate->setObjectName(QStringLiteral("itemRate"));
    rate->setRange(0, 1e9);
    rate->setDecimals(2);
    rate->setPrefix(QStringLiteral("Rs "));
    QObject::connect(product, &QComboBox::currentIndexChanged, name, [=](int index) {
        if (index <= 0)
            return;
        name->setText(products[index - 1].name);
        rate->setValue(products[index - 1].sellingPrice.toDouble());
    });
    for (QWidget* w : {static_cast<QWidget*>(product), static_cast<QWidget*>(name), static_cast<QWidget*>(quantity),
                       static_cast<QWidget*>(rate)})
        dialog->contentLayout()->addWidget(w);
    dialog->setFixedCardWidth(380);
    std::optional<TransactionItem> line;
    QObject::connect(dialog, &QDialog::accepted, product, [&] {
        const int index = product->currentIndex();
        const QString text = name->text().trimmed();
        const auto price = Money::fromDouble(rate->value());
        if (text.isEmpty() || quantity->value() <= 0 || !price)
            return;
        line = TransactionItem{.productId = index > 0 ? std::optional(products[index - 1].id) : std::nullopt,
                               .name = text, .quantity = quantity->value(), .rate = *price};
    });
    if (!co_await openAndAwaitAccepted(dialog))
        co_return std::nullopt;
    co_return line;
}

} // namespace tv
