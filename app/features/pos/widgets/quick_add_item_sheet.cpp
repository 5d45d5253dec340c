/*
 * A sheet of five text fields whose content becomes a product in the store. addProduct() checks
 * the name and price, fills a draft, waits for the store, and then either shows the reason on the
 * sheet or closes it. With a barcode given, the new item is looked up again by that code and put
 * into the basket before closing. The add button's busy state doubles as the guard against a
 * second run.
 */
#include "quick_add_item_sheet.h"

#include "counter_product_filter.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/text_label.h"
#include "features/pos/state/cart_notifier.h"
#include "features/products/state/product_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>

#include <cmath>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

LabeledField* field(const QString& label, const QString& hint, const char* name, bool numeric, QWidget* parent)
{
    auto* f = new LabeledField(LabeledField::Params{.label = label, .hint = hint}, parent);
    f->setObjectName(QLatin1String(name));
    // The hint only steers on-screen keyboards; other text can still be typed, so moneyOf and
    // quantityOf must cope with it.
    if (numeric && f->lineEdit())
        f->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return f;
}

// A typed amount; 0 when it does not read as one.
Money moneyOf(const LabeledField* f)
{
    return Money::fromText(f->text().trimmed()).value_or(Money());
}

double quantityOf(const LabeledField* f)
{
    bool ok = false;
    const double value = f->text().trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

} // namespace

QuickAddItemSheet::QuickAddItemSheet(QString barcode, QString category, QWidget* parent) : BottomSheet(parent), m_category(std::move(category))
{
    setObjectName("quickAddItemSheet");
    QVBoxLayout* column = contentLayout();
    column->addWidget(textLabel(translate(QStringLiteral("Add New Item to Store")), "title", this));
    m_name = field(translate(QStringLiteral("Item Name")), translate(QStringLiteral("Name")), "quickAddName", false, this);
    m_barcode = field(translate(QStringLiteral("Barcode (Optional)")), translate(QStringLiteral("Barcode value")), "quickAddBarcode", false, this);
    m_barcode->setText(barcode);
    m_cost = field(translate(QStringLiteral("Purchase Price (Cost)")), QStringLiteral("0"), "quickAddCost", true, this);
    m_price = field(translate(QStringLiteral("Selling Price")), QStringLiteral("0"), "quickAddPrice", true, this);
    m_stock = field(translate(QStringLiteral("Opening Stock")), QStringLiteral("0"), "quickAddStock", true, this);
    for (LabeledField* f : {m_name, m_barcode, m_cost, m_price, m_stock})
        column->addWidget(f);
    m_add = new KitButton(translate(QStringLiteral("Add Product")), ButtonKind::filled, this);
    m_add->setObjectName("quickAddConfirm");
    column->addWidget(m_add);
    connect(m_add, &QPushButton::clicked, this, [this] { startDetached(addProduct()); });
}

// The sheet deletes itself on close, so a caller that keeps the returned pointer needs a QPointer
// or must drop it by then.
QuickAddItemSheet* QuickAddItemSheet::open(QWidget* parent, const QString& barcode, const QString& category)
{
    auto* sheet = new QuickAddItemSheet(barcode, category, parent ? parent->window() : nullptr);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The qualified name is needed because the static open() of this class hides the one from
    // QDialog.
    sheet->QDialog::open();
    sheet->m_name->setFocus();
    return sheet;
}

QCoro::Task<> QuickAddItemSheet::addProduct()
{
    if (m_add->isBusy())
        co_return;
    const QString name = m_name->text().trimmed();
    const QString barcode = m_barcode->text().trimmed();
    const Money price = moneyOf(m_price);
    // Both errors are set or cleared on each try, so a missing name and a bad price show together
    // and a corrected field loses its message.
    m_name->setError(name.isEmpty() ? translate(QStringLiteral("Enter the item's name.")) : QString());
    m_price->setError(price > Money() ? QString() : translate(QStringLiteral("Enter a selling price above 0.")));
    // An unreadable price was read as 0, so it is refused here as well; an unreadable cost or
    // stock is not, and is stored as 0.
    if (name.isEmpty() || !(price > Money()))
        co_return;

    ProductModel draft = ProductNotifier::draft();
    draft.name = name;
    // Without a barcode or a category, the draft keeps the values it was created with.
    if (!barcode.isEmpty())
        draft.barcode = barcode;
    draft.stockQuantity = quantityOf(m_stock);
    draft.purchasePrice = moneyOf(m_cost);
    draft.sellingPrice = price;
    if (m_category != kAllCategories && !m_category.isEmpty())
        draft.categoryId = m_category;

    // The user may close the sheet while the store works, which deletes it; the item may then be
    // stored, but the basket step below is skipped.
    QPointer<QuickAddItemSheet> self(this);
    m_add->setBusy(true);
    ProductNotifier& store = productsProvider();
    const bool added = co_await store.addProduct(draft);
    if (!self)
        co_return;
    self->m_add->setBusy(false);
    if (!added) {
        // The store's refusal appears at the name field whatever its cause, with a general text
        // when the store gives none.
        self->m_name->setError(translate(store.errorMessage().value_or(ProductNotifier::kNotSaved)));
        co_return;
    }
    // The code may lead to a variation, which is then passed along with its product. If nothing
    // matches, the basket stays as it is and the sheet still closes.
    if (!barcode.isEmpty())
        if (std::optional<ScanMatch> match = store.resolveScannedCode(barcode))
            cartProvider().addProduct(match->product, 1, match->variation ? &*match->variation : nullptr);
    self->accept();
}

} // namespace tv

#include "moc_quick_add_item_sheet.cpp"
