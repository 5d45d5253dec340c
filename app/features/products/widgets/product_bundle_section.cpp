/*
 * Shows a bundle's component lines and edits them, with m_items as the one source from which the
 * rows are redrawn after every change. The add button only emits addRequested;
 * showAddComboItemDialog yields a line in the form that append takes. Appending and deleting emit
 * changed, while setItems stays silent.
 */
#include "product_bundle_section.h"

#include "editor_list_section.h"
#include "product_editor_parts.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "features/products/services/product_form.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

ProductBundleSection::ProductBundleSection(QWidget* parent) : QWidget(parent)
{
    const EditorListFrame frame =
        editorListFrame(this, IconKind::basket, "bundleSection", translate(QStringLiteral("Add Bundle Product")), "bundleAdd");
    m_title = frame.title;
    m_rows = frame.rows;
    m_add = frame.add;
    connect(m_add, &QPushButton::clicked, this, &ProductBundleSection::addRequested);
    // Gives the title its count, 0, before any items are set.
    rebuild();
}

void ProductBundleSection::setItems(QList<ProductComboItem> items)
{
    m_items = std::move(items);
    rebuild();
}

// The signal goes out last, so a listener finds the items and the rows already in step. Lines are
// not merged: the same product added twice gives two rows.
void ProductBundleSection::append(const ProductComboItem& item)
{
    m_items << item;
    rebuild();
    emit changed();
}

void ProductBundleSection::rebuild()
{
    setCountedTitle(m_title, translate(QStringLiteral("Combo / Bundle Items")), m_items.size());
    clearRows(m_rows);
    for (int i = 0; i < m_items.size(); ++i) {
        // The reference serves this pass only; the delete callback captures the index instead,
        // because it runs long after the loop.
        const ProductComboItem& item = m_items[i];
        addEditorListRow(m_rows, QStringLiteral("bundleRow%1").arg(i), plainLabel(item.name, "bundleName"),
                         plainLabel(product_form::decimalText(item.quantity) + u' ' + item.unit, "bundleQuantity"), "bundleDelete", this,
                         [this, i] {
                             // The removal runs after the click, when the list may have become
                             // shorter. With one item left, an index of 1 does nothing.
                             if (i < m_items.size()) {
                                 m_items.removeAt(i);
                                 rebuild();
                                 emit changed();
                             }
                         });
    }
}

// The candidates are taken by value because the coroutine is suspended while the dialog is open,
// and a reference could outlive the caller's list.
QCoro::Task<std::optional<ProductComboItem>> showAddComboItemDialog(QWidget* host, QList<ProductModel> candidates)
{
    if (candidates.isEmpty())
        co_return std::nullopt;
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Add Combo Component")), host);
    dialog->setObjectName("addComboDialog");
    auto* choice = new EditorChoice(translate(QStringLiteral("Product")), "comboProduct");
    // Entries go in in the order of the candidates, and the add handler uses the combo's index to
    // look up the product. Sorting or filtering one without the other would pick the wrong
    // product.
    for (const ProductModel& p : candidates)
        choice->combo()->addItem(p.name + QStringLiteral(" (") + p.saleUnit + u')', p.id);
    choice->combo()->setCurrentIndex(0);
    LabeledField* quantity = editorField(translate(QStringLiteral("Quantity in Bundle")), "comboQuantity", true);
    quantity->setText(QStringLiteral("1"));
    dialog->contentLayout()->addWidget(choice);
    dialog->contentLayout()->addWidget(quantity);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    KitButton* add = dialog->addAction(translate(QStringLiteral("Add to Combo")), ButtonKind::filled);
    cancel->setObjectName("comboCancel");
    add->setObjectName("comboAdd");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Shared by the click handler and the coroutine, so the result depends on the lifetime of
    // neither the dialog nor its widgets.
    auto added = std::make_shared<std::optional<ProductComboItem>>();
    QObject::connect(add, &QPushButton::clicked, dialog, [=, d = dialog] {
        // The index is -1 when nothing is chosen; the dialog then stays open and no line is made.
        const int at = choice->combo()->currentIndex();
        if (at < 0 || at >= candidates.size())
            return;
        const ProductModel& p = candidates[at];
        *added = ProductComboItem{p.id, p.name, product_form::bundleQuantity(quantity->text()), p.saleUnit};
        // Accepting comes after the line is stored, since it ends the wait below and the result is
        // read next.
        d->accept();
    });
    // Cancel rejects the dialog, which ends here as no line.
    const bool accepted = co_await openAndAwaitAccepted(dialog);
    if (!accepted)
        co_return std::nullopt;
    co_return *added;
}

} // namespace tv

#include "moc_product_bundle_section.cpp"
