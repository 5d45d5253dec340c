#include "studio_sample_product_dialog.h"

#include "core/utils/clock.h"
#include "core/widgets/labeled_field.h"
#include "features/printer_studio/services/studio_sample_product_form.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>

namespace tv {

StudioSampleProductDialog::StudioSampleProductDialog(std::optional<PrinterSampleProduct> product, QWidget* parent)
    : AppDialog(product ? translate(QStringLiteral("Edit Sample Product")) : translate(QStringLiteral("Add Sample Product")), parent), m_product(std::move(product))
{
    setObjectName("studioSampleProductDialog");
    setFixedCardWidth(kFieldsWidth + 48);
    setScrollable(true);

    const StudioSampleProductForm start = StudioSampleProductForm::of(m_product);
    const auto field = [this](const QString& label, const QString& text, const char* name) {
        auto* f = new LabeledField({.label = label, .submitOnEnter = true}, panel());
        f->setObjectName(name);
        f->setText(text);
        connect(f, &LabeledField::submitted, this, &StudioSampleProductDialog::save);
        return f;
    };
    m_name = field(translate(QStringLiteral("Product Name *")), start.name, "studioProductName");
    m_brand = field(translate(QStringLiteral("Brand")), start.brand, "studioProductBrand");
    m_category = field(translate(QStringLiteral("Category")), start.category, "studioProductCategory");
    m_rack = field(translate(QStringLiteral("Rack No.")), start.rack, "studioProductRack");
    m_qty = field(translate(QStringLiteral("Qty")), start.qty, "studioProductQty");
    m_rate = field(translate(QStringLiteral("Rate")), start.rate, "studioProductRate");
    for (LabeledField* number : {m_qty, m_rate}) {
        number->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // Figures read left to right in every language.
        number->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    }
    for (LabeledField* f : {m_name, m_brand, m_category, m_rack})
        contentLayout()->addWidget(f);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(12);
    figures->addWidget(m_qty, 1);
    figures->addWidget(m_rate, 1);
    contentLayout()->addLayout(figures);

    m_cancel = addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    m_cancel->setObjectName("studioProductCancel");
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_save = addAction(translate(QStringLiteral("Save")), ButtonKind::filled);
    m_save->setObjectName("studioProductSave");
    connect(m_save, &QPushButton::clicked, this, &StudioSampleProductDialog::save);
}

void StudioSampleProductDialog::showEvent(QShowEvent* event)
{
    AppDialog::showEvent(event);
    // The name is typed first, whatever the overlay chose to focus.
    m_name->lineEdit()->setFocus(Qt::PopupFocusReason);
}

StudioSampleProductForm StudioSampleProductDialog::form() const
{
    return {m_name->text(), m_brand->text(), m_category->text(), m_rack->text(), m_qty->text(), m_rate->text()};
}

void StudioSampleProductDialog::save()
{
    // A product needs a name; without one the dialog simply stays.
    std::optional<PrinterSampleProduct> product = form().product(m_product, Clock::instance().now().toMSecsSinceEpoch());
    if (!product)
        return;
    m_saved = product;
    emit saved(*product);
    accept();
}

} // namespace tv

#include "moc_studio_sample_product_dialog.cpp"
