#include "entry_pickers.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "features/products/models/product_model.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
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
