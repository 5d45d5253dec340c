/*
 * Lists a product's variations as rows that can be deleted, and offers a dialog that builds a new
 * one. The two halves are not joined here: the add button only emits a signal, and a variation
 * from the dialog enters the list through append(). The list of variations is the state, and the
 * rows are redrawn from it after each change. Adding and deleting emit changed(); setting the
 * whole list does not.
 */
#include "product_variations_section.h"

#include "editor_list_section.h"
#include "product_editor_parts.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "features/products/services/product_form.h"
#include "features/products/state/product_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Turns a blank field into no value at all, so a missing SKU or barcode is not stored as an empty
// text. "  A1 " becomes "A1".
std::optional<QString> variantText(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// Text that is not read as a number counts as 0, and a number that Money cannot take falls back to
// a default Money. The caller is not told of either case.
Money variantMoney(const QString& text)
{
    return Money::fromDouble(product_form::number(text).value_or(0)).value_or(Money{});
}

} // namespace

ProductVariationsSection::ProductVariationsSection(QWidget* parent) : QWidget(parent)
{
    const EditorListFrame frame = editorListFrame(this, IconKind::category, "variationsSection",
                                                  translate(QStringLiteral("Add Variation (Size / Color / Pack)")), "variationsAdd");
    m_title = frame.title;
    m_rows = frame.rows;
    m_add = frame.add;
    connect(m_add, &QPushButton::clicked, this, &ProductVariationsSection::addRequested);
    rebuild();
}

QString ProductVariationsSection::detailLine(const ProductVariation& v)
{
    // A variation without a barcode shows "-". The shortest 'f' format writes the stock without
    // padding or an exponent: 12.0 shows as 12, 2.5 as 2.5 and 1000000.0 as 1000000.
    return translate(QStringLiteral("Barcode:")) + u' ' + v.barcode.value_or(QStringLiteral("-")) + QStringLiteral(" • ")
           + translate(QStringLiteral("Retail:")) + u' ' + currencyProvider().format(v.sellingPrice) + QStringLiteral(" • ")
           + translate(QStringLiteral("Stock:")) + u' ' + QString::number(v.stockQuantity, 'f', QLocale::FloatingPointShortest);
}

void ProductVariationsSection::setVariations(QList<ProductVariation> variations)
{
    m_variations = std::move(variations);
    rebuild();
}

void ProductVariationsSection::append(const ProductVariation& variation)
{
    m_variations << variation;
    rebuild();
    emit changed();
}

void ProductVariationsSection::rebuild()
{
    setCountedTitle(m_title, translate(QStringLiteral("Product Variations")), m_variations.size());
    clearRows(m_rows);
    for (int i = 0; i < m_variations.size(); ++i) {
        const ProductVariation& v = m_variations[i];
        QLabel* name = plainLabel(v.name, "variationName");
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        QLabel* detail = plainLabel(detailLine(v), "variationDetail");
        detail->setWordWrap(true);
        // The row remembers its index, which stays right only because every change of the list
        // redraws all rows. After deleting row 1 of 0, 1, 2, the old row 2 is drawn again as row
        // 1. Code that alters m_variations must therefore call rebuild(). The bounds test inside
        // covers a click from a row whose index is past the end.
        addEditorListRow(m_rows, QStringLiteral("variationRow%1").arg(i), name, detail, "variationDelete", this, [this, i] {
            if (i < m_variations.size()) {
                m_variations.removeAt(i);
                rebuild();
                emit changed();
            }
        });
    }
}

// Waits for the dialog and gives back the new variation, or nothing when it was cancelled. Nothing
// is stored here. The prefilled prices are texts that the user can change, and they are read as
// numbers only when Add is pressed.
QCoro::Task<std::optional<ProductVariation>> showAddVariantDialog(QWidget* host, VariantPrefill prefill)
{
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Add Variant")), host);
    dialog->setObjectName("addVariantDialog");
    dialog->setScrollable(true);
    dialog->setFixedCardWidth(480);
    // A barcode is made up at each opening as a suggestion. The user may overwrite it, or clear it
    // to have none.
    const QString code = productsProvider().generateBarcode(prefill.symbology);
    LabeledField* name = editorField(translate(QStringLiteral("Variant Name (e.g. Red / XL) *")), "variantName");
    LabeledField* sku = editorField(translate(QStringLiteral("SKU / Code")), "variantSku");
    LabeledField* barcode = editorField(translate(QStringLiteral("Variant Barcode")), "variantBarcode");
    barcode->setText(code);
    LabeledField* cost = editorField(translate(QStringLiteral("Cost Price")), "variantCost", true);
    cost->setText(prefill.purchasePrice);
    LabeledField* retail = editorField(translate(QStringLiteral("Retail Price *")), "variantRetail", true);
    retail->setText(prefill.sellingPrice);
    LabeledField* wholesale = editorField(translate(QStringLiteral("Wholesale")), "variantWholesale", true);
    wholesale->setText(prefill.wholesalePrice);
    LabeledField* stock = editorField(translate(QStringLiteral("Stock Qty")), "variantStock", true);
    stock->setText(QStringLiteral("0"));
    dialog->contentLayout()->addWidget(name);
    dialog->contentLayout()->addWidget(sku);
    dialog->contentLayout()->addWidget(barcode);
    // The fold width is lowered from the default of 560 because the card is fixed at 480: with the
    // default, these rows would be a column at all times.
    auto* prices = new EditorRow(320);
    prices->add(cost);
    prices->add(retail);
    dialog->contentLayout()->addWidget(prices);
    auto* more = new EditorRow(320);
    more->add(wholesale);
    more->add(stock);
    dialog->contentLayout()->addWidget(more);

    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    KitButton* add = dialog->addAction(translate(QStringLiteral("Add Variant")), ButtonKind::filled);
    cancel->setObjectName("variantCancel");
    add->setObjectName("variantAdd");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The result is shared between the click handler, which fills it, and the coroutine, which
    // reads it after the wait. Shared ownership keeps it valid for both, whichever of the dialog
    // and the coroutine ends first.
    auto added = std::make_shared<std::optional<ProductVariation>>();
    QObject::connect(add, &QPushButton::clicked, dialog, [=, d = dialog] {
        const QString n = name->text().trimmed();
        // Without a name the click does nothing and the dialog stays open with its other fields
        // untouched.
        if (n.isEmpty())
            return;
        ProductVariation v;
        // Each variation gets a fresh random id, so two with the same name can still be told
        // apart.
        v.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        v.name = n;
        v.sku = variantText(sku->text());
        v.barcode = variantText(barcode->text());
        v.purchasePrice = variantMoney(cost->text());
        v.sellingPrice = variantMoney(retail->text());
        v.wholesalePrice = variantMoney(wholesale->text());
        v.stockQuantity = product_form::number(stock->text()).value_or(0);
        *added = v;
        // Comes after the result is stored, because accepting is what lets the waiting coroutine
        // go on and read it.
        d->accept();
    });
    const bool accepted = co_await openAndAwaitAccepted(dialog);
    if (!accepted)
        co_return std::nullopt;
    // The accept() in the Add handler runs only once the result has been set, so a value is there
    // to return.
    co_return *added;
}

} // namespace tv

#include "moc_product_variations_section.cpp"
