/*
 * Runs a small dialog as a coroutine: it builds the fields, waits for the dialog to close, then
 * opens the full manager, stores the entry or returns nothing. The button and field handlers write
 * into locals of the coroutine, which the code after the wait reads. Name checks happen while the
 * dialog is still open, and the store is called only after it was accepted.
 */
#include "quick_add_attribute_dialog.h"

#include "stock_attribute_manager_sheet.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/snack_bar.h"
#include "features/products/services/category_storage.h"
#include "features/products/state/item_attributes_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

QString titleOf(AttributeType type)
{
    switch (type) {
    case AttributeType::subCategory: return QStringLiteral("Add Sub-Category");
    case AttributeType::brand: return QStringLiteral("Add Brand");
    case AttributeType::rack: return QStringLiteral("Add Rack / Shelf");
    case AttributeType::unit: return QStringLiteral("Add Unit");
    // Covers the category type and any type not named above.
    default: return QStringLiteral("Add Category");
    }
}

} // namespace

QCoro::Task<std::optional<QString>> showQuickAddAttributeDialog(QWidget* host, AttributeType type, std::optional<QString> defaultParentName)
{
    // The host may be destroyed during either wait below, so it is tested through this pointer
    // before it is used again.
    QPointer<QWidget> context(host);
    QPointer<AppDialog> dialog = new AppDialog(translate(titleOf(type)), host);
    dialog->setObjectName("quickAddAttributeDialog");
    auto* field = new QLineEdit;
    field->setObjectName("quickAddName");
    field->setPlaceholderText(translate(QStringLiteral("Name *")));
    dialog->contentLayout()->addWidget(field);

    std::optional<QString> parent = defaultParentName;
    if (type == AttributeType::subCategory) {
        QStringList names;
        // Active categories only, each name once, in the order the provider gives them.
        for (const ItemAttributeModel& a : itemAttributesProvider().ofType(AttributeType::category))
            if (a.isActive && !names.contains(a.name))
                names << a.name;
        if (!names.isEmpty()) {
            auto* box = new QComboBox;
            box->setObjectName("quickAddParent");
            box->setAccessibleName(translate(QStringLiteral("Parent Category (Optional)")));
            box->addItem(translate(QStringLiteral("Any Category (General)")));
            box->addItems(names);
            // Entry 0 is the general one, so names sit one place further down: a parent found at 2
            // selects entry 3, and one not found gives -1 and selects entry 0.
            const int at = parent ? int(names.indexOf(*parent)) : -1;
            box->setCurrentIndex(at + 1);
            // activated comes from the user's choice and not from setCurrentIndex above. The
            // captured parent lives in the coroutine's frame, which lasts through the wait.
            QObject::connect(box, &QComboBox::activated, box, [&parent, box](int index) {
                parent = index <= 0 ? std::nullopt : std::optional<QString>(box->itemText(index));
            });
            dialog->contentLayout()->addWidget(box);
        }
    }
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    KitButton* manage = dialog->addAction(translate(QStringLiteral("Manage All")));
    KitButton* add = dialog->addAction(translate(QStringLiteral("Add")), ButtonKind::filled);
    cancel->setObjectName("quickAddCancel");
    manage->setObjectName("quickAddManageAll");
    add->setObjectName("quickAddAdd");
    bool managing = false;
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(manage, &QPushButton::clicked, dialog, [&managing, d = dialog] {
        // Set before reject(), as this is all that tells "Manage All" from a plain cancel once the
        // dialog has closed.
        managing = true;
        d->reject();
    });
    // The dialog stays open while the name is blank or taken, so nothing typed is lost.
    QObject::connect(add, &QPushButton::clicked, dialog, [field, d = dialog, type] {
        const QString name = field->text().trimmed();
        if (name.isEmpty())
            return;
        if (StockAttributeManagerSheet::nameTaken(type, name, QString())) {
            SnackBar::show(d, translate(CategoryStorage::kNameTaken), SnackKind::error, std::chrono::seconds(3));
            return;
        }
        d->accept();
    });
    // Enter goes through the Add button, so it meets the same checks.
    QObject::connect(field, &QLineEdit::returnPressed, add, &QPushButton::click);
    QString typed;
    // Keeps a trimmed copy as the user types, so nothing after the wait has to read the field.
    QObject::connect(field, &QLineEdit::textChanged, field, [&typed](const QString& text) { typed = text.trimmed(); });
    field->setFocus();
    const bool accepted = co_await openAndAwaitAccepted(dialog);
    // Tested before accepted, since this way out also ends in a reject.
    if (managing) {
        const QString typeText = toText(type);
        if (context)
            StockAttributeManagerSheet::open(context, typeText);
        co_return std::nullopt;
    }
    if (!accepted)
        co_return std::nullopt;
    // A default parent passed along with any other type is dropped here.
    const std::optional<QString> parentName = type == AttributeType::subCategory ? parent : std::nullopt;
    const bool added = co_await itemAttributesProvider().addAttribute(type, typed, parentName);
    if (!added) {
        if (context)
            SnackBar::show(context, translate(QStringLiteral("Not saved. Please try again.")), SnackKind::error, std::chrono::seconds(3));
        co_return std::nullopt;
    }
    co_return typed;
}

} // namespace tv
