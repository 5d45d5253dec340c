/*
 * Converts between a money amount and a weight at a product's rate, and answers with the product
 * and the quantity to sell. Editing the weight rewrites the amount, editing the amount or the rate
 * rewrites the weight, and picking a product loads its rate while the weight stays. m_busy marks
 * text set by the code, so that a field's handler does not answer a write made by another. Parsing
 * and arithmetic are left to weight_calculation.
 */
#include "pos_weight_calculator_dialog.h"

#include "pos_dialog_keys.h"

#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/text_label.h"
#include "features/pos/services/weight_calculation.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tv {

PosWeightCalculatorDialog::PosWeightCalculatorDialog(QString currencyPrefix, QString priceTier, QList<ProductModel> products,
                                                     QWidget* parent)
    : AppDialog(QString(), parent), m_prefix(std::move(currencyPrefix)), m_tier(std::move(priceTier)), m_products(std::move(products))
{
    setObjectName("posWeightCalculatorDialog");
    setTitle(translate(QStringLiteral("Weight & Scale Calculator")));
    setTitleIcon(IconKind::basket);
    QVBoxLayout* content = contentLayout();

    auto* pickerLabel = textLabel(translate(QStringLiteral("Select Product")), "bodyMedium", this);
    pickerLabel->setObjectName("weightProductLabel");
    content->addWidget(pickerLabel);
    m_picker = new QComboBox(this);
    m_picker->setObjectName("weightProductPicker");
    // Entries are added in the order of m_products, so the picker's index can be used on that list
    // directly.
    for (const ProductModel& p : m_products)
        m_picker->addItem(p.name + QStringLiteral(" (") + m_prefix + weight_calculation::rateText(p, m_tier) + u'/' + p.saleUnit + u')', p.id);
    content->addWidget(m_picker);

    m_rate = new LabeledField({}, this);
    m_rate->setObjectName("weightRate");
    content->addWidget(m_rate);

    auto* pair = new QHBoxLayout;
    m_amount = new LabeledField({}, this);
    m_amount->setObjectName("weightAmount");
    auto* arrows = new QLabel(this);
    arrows->setObjectName("weightSwapMark");
    arrows->setPixmap(makeIcon(IconKind::swap, palette().color(QPalette::WindowText), 20).pixmap(20, 20));
    m_weight = new LabeledField({}, this);
    m_weight->setObjectName("weightQuantity");
    pair->addWidget(m_amount, 1);
    pair->addWidget(arrows, 0, Qt::AlignBottom);
    pair->addWidget(m_weight, 1);
    content->addLayout(pair);
    for (LabeledField* f : {m_rate, m_amount, m_weight})
        if (QLineEdit* edit = f->lineEdit())
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto* presets = new QWidget(this);
    presets->setObjectName("weightPresets");
    auto* presetRow = new FlowLayout(presets);
    presetRow->setContentsMargins(0, 0, 0, 0);
    for (double weight : weight_calculation::kPresets) {
        KitButton* chip = chipButton(QString(), presets);
        chip->setObjectName(QStringLiteral("weightPreset_") + weight_calculation::presetText(weight));
        connect(chip, &QPushButton::clicked, this, [this, weight] {
            const QString text = weight_calculation::presetText(weight);
            m_weight->setText(text);
            // Called besides setText, so the amount is worked out even if the field already held
            // this text. A second run starts from the same text and rate.
            weightChanged(text);
        });
        presetRow->addWidget(chip);
        // Kept in the order of kPresets, which refreshLabels relies on when it pairs the two by
        // index.
        m_presets.append(chip);
    }
    content->addWidget(presets);

    KitButton* cancel = addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    cancel->setObjectName("weightCancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_add = addAction(translate(QStringLiteral("Add to Cart")), ButtonKind::filled);
    m_add->setObjectName("weightAddToCart");
    m_add->setLeadingIcon(IconKind::basket);
    connect(m_add, &QPushButton::clicked, this, &PosWeightCalculatorDialog::addToCart);

    connect(m_weight, &LabeledField::textChanged, this, &PosWeightCalculatorDialog::weightChanged);
    connect(m_amount, &LabeledField::textChanged, this, &PosWeightCalculatorDialog::amountChanged);
    // A new rate keeps the amount and lets the weight follow.
    connect(m_rate, &LabeledField::textChanged, this, [this] { amountChanged(m_amount->text()); });
    // activated reports the user's choices alone, so setCurrentIndex below does not run
    // selectProduct.
    connect(m_picker, &QComboBox::activated, this, &PosWeightCalculatorDialog::selectProduct);

    m_selected = weight_calculation::defaultProductIndex(m_products);
    // A negative index means there is no product to begin with: the rate stays blank and addToCart
    // does nothing until one is picked.
    if (m_selected >= 0) {
        m_picker->setCurrentIndex(m_selected);
        m_busy = true;
        m_rate->setText(weight_calculation::rateText(m_products[m_selected], m_tier));
        m_busy = false;
    }
    refreshLabels();
}

// Points into m_products, so the result holds as long as that list is not changed; null when
// nothing is selected.
const ProductModel* PosWeightCalculatorDialog::selectedProduct() const
{
    return m_selected >= 0 && m_selected < m_products.size() ? &m_products[m_selected] : nullptr;
}

void PosWeightCalculatorDialog::selectProduct(int index)
{
    if (index < 0 || index >= m_products.size())
        return;
    m_selected = index;
    // The weight stays; the amount follows the new product's rate.
    m_busy = true;
    // Without m_busy the rate's handler would keep the old amount and overwrite the weight. With 2
    // at a rate of 100 and a new rate of 50, the weight would turn into 4; this way it stays 2 and
    // the amount drops from 200 to 100.
    m_rate->setText(weight_calculation::rateText(m_products[index], m_tier));
    m_busy = false;
    // Has to follow the release of m_busy, or it would return at once and leave the old amount.
    weightChanged(m_weight->text());
    refreshLabels();
}

void PosWeightCalculatorDialog::weightChanged(const QString& text)
{
    // True while the code itself is setting a field; going on would recalculate the field the user
    // is typing in.
    if (m_busy)
        return;
    m_busy = true;
    m_amount->setText(weight_calculation::amountFor(text, m_rate->text()));
    m_busy = false;
}

// Also runs for a change of rate, with the amount that is in the field at that time.
void PosWeightCalculatorDialog::amountChanged(const QString& text)
{
    if (m_busy)
        return;
    m_busy = true;
    m_weight->setText(weight_calculation::weightFor(text, m_rate->text()));
    m_busy = false;
}

void PosWeightCalculatorDialog::refreshLabels()
{
    const ProductModel* product = selectedProduct();
    const QString unit = product ? product->saleUnit : QString();
    const QString symbol = m_prefix.trimmed();
    m_rate->setLabel(translate(QStringLiteral("Rate per")) + u' ' + (product ? unit : translate(QStringLiteral("Unit"))) + QStringLiteral(" (")
                     + symbol + u')');
    m_amount->setLabel(translate(QStringLiteral("Amount")) + QStringLiteral(" (") + symbol + u')');
    // With no product chosen the weight is labelled in Kg and the rate per Unit, while the preset
    // chips show bare numbers.
    m_weight->setLabel(translate(QStringLiteral("Qty / Weight")) + QStringLiteral(" (") + (product ? unit : QStringLiteral("Kg")) + u')');
    for (int i = 0; i < m_presets.size(); ++i) {
        const QString value = weight_calculation::presetText(weight_calculation::kPresets[i]);
        m_presets[i]->setText(unit.isEmpty() ? value : value + u' ' + unit);
    }
}

void PosWeightCalculatorDialog::keyPressEvent(QKeyEvent* event)
{
    // The confirm key is tried first on the add button; a key that enterConfirms does not take
    // goes on to the base dialog.
    if (!pos_dialog_keys::enterConfirms(event, this, m_add))
        AppDialog::keyPressEvent(event);
}

void PosWeightCalculatorDialog::addToCart()
{
    const ProductModel* product = selectedProduct();
    if (!product)
        return;
    const std::optional<double> weight = weight_calculation::weightToAdd(m_weight->text());
    // Without a usable weight the dialog stays open and m_answer is left as it was.
    if (!weight)
        return;
    // Stored before accept, so the answer is in place when the dialog finishes.
    m_answer = WeighedProduct{.product = *product, .quantity = *weight};
    accept();
}

} // namespace tv

#include "moc_pos_weight_calculator_dialog.cpp"
