/*
 * Lets the user pick one product from a given list and a quantity, and shows the price and running
 * total. A pick in the combo box runs choose, which stores the row and its price; the step buttons
 * change the quantity. Both paths end in refresh, which redraws the texts and decides whether the
 * add button can be used. The dialog changes no bill itself: its caller reads chosen, quantity and
 * rate from it after acceptance, while it still exists.
 */
#include "add_exchange_item_dialog.h"

#include "pos_dialog_keys.h"

#include "core/widgets/buttons.h"
#include "core/widgets/text_label.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

// Drops the fraction instead of rounding, so 149.90 reads 149 in the picker. The rate and total
// rows format the Money value through amountText instead.
QString wholeText(double value)
{
    return QString::number(qint64(value));
}

// The row has no parent of its own; the caller must add it to a layout, which then owns it.
QHBoxLayout* labelledRow(const QString& label, QWidget* value, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(textLabel(label, "bodyMedium", parent));
    row->addStretch();
    row->addWidget(value);
    return row;
}

} // namespace

AddExchangeItemDialog::AddExchangeItemDialog(QList<ProductModel> products, QString moneyPrefix, QWidget* parent)
    : AppDialog(QString(), parent), m_products(std::move(products)), m_prefix(std::move(moneyPrefix))
{
    setObjectName("addExchangeItemDialog");
    setTitle(translate(QStringLiteral("Add / Exchange Item")));
    QVBoxLayout* content = contentLayout();
    content->addWidget(textLabel(translate(QStringLiteral("Select Product:")), "bodyMedium", this));
    m_picker = new QComboBox(this);
    m_picker->setObjectName("exchangeProductPicker");
    m_picker->setPlaceholderText(translate(QStringLiteral("Choose a product")));
    // Rows are added in list order, so a picker row is also an index into m_products. choose
    // relies on this: sorting or filtering the rows alone would select the wrong product.
    for (const ProductModel& p : m_products)
        m_picker->addItem(p.name + QStringLiteral(" (") + translate(QStringLiteral("Stock: ")) + wholeText(p.stockOnHand()) + QStringLiteral(", ")
                              + m_prefix + wholeText(p.sellingPrice.toDouble()) + u')',
                          p.id);
    // A combo box selects its first row by itself when filled. Clearing that brings up the
    // placeholder and leaves the choice to the user.
    m_picker->setCurrentIndex(-1);
    content->addWidget(m_picker);
    // activated fires for picks by the user, not for an index set from code.
    connect(m_picker, &QComboBox::activated, this, &AddExchangeItemDialog::choose);

    // One container for quantity, rate and total, so refresh can hide them together until a
    // product is chosen.
    m_details = new QWidget(this);
    m_details->setObjectName("exchangeDetails");
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    auto* stepper = new QWidget(m_details);
    auto* steps = new QHBoxLayout(stepper);
    steps->setContentsMargins(0, 0, 0, 0);
    m_minus = new KitButton(QStringLiteral("\u2212"), ButtonKind::outlined, stepper);
    m_minus->setObjectName("exchangeMinus");
    m_quantityText = textLabel(QString(), "title", stepper, Qt::AlignCenter);
    m_quantityText->setObjectName("exchangeQuantity");
    m_plus = new KitButton(QStringLiteral("+"), ButtonKind::outlined, stepper);
    m_plus->setObjectName("exchangePlus");
    steps->addWidget(m_minus);
    steps->addWidget(m_quantityText);
    steps->addWidget(m_plus);
    details->addLayout(labelledRow(translate(QStringLiteral("Quantity:")), stepper, m_details));
    m_rateText = textLabel(QString(), "bodyMedium", m_details);
    m_rateText->setObjectName("exchangeRate");
    details->addLayout(labelledRow(translate(QStringLiteral("Rate per unit:")), m_rateText, m_details));
    auto* line = new QFrame(m_details);
    line->setFrameShape(QFrame::HLine);
    details->addWidget(line);
    m_total = textLabel(QString(), "title", m_details);
    m_total->setObjectName("exchangeTotal");
    details->addLayout(labelledRow(translate(QStringLiteral("Total:")), m_total, m_details));
    content->addWidget(m_details);
    connect(m_minus, &QPushButton::clicked, this, [this] {
        // The quantity never falls below 1, so an accepted dialog stands for at least one unit.
        if (m_quantity > 1)
            --m_quantity;
        refresh();
    });
    connect(m_plus, &QPushButton::clicked, this, [this] {
        ++m_quantity;
        refresh();
    });

    KitButton* cancel = addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    cancel->setObjectName("exchangeCancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_add = addAction(translate(QStringLiteral("Add to Bill")), ButtonKind::filled);
    m_add->setObjectName("exchangeAdd");
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (chosen())
            accept();
    });
    // Must come last: refresh touches m_details, m_add and the labels, so all of them have to
    // exist.
    refresh();
}

void AddExchangeItemDialog::keyPressEvent(QKeyEvent* event)
{
    if (!pos_dialog_keys::enterConfirms(event, this, m_add))
        AppDialog::keyPressEvent(event);
}

// The pointer leads into the dialog's own list, so it must not be used after the dialog is gone.
const ProductModel* AddExchangeItemDialog::chosen() const
{
    return m_chosen >= 0 && m_chosen < m_products.size() ? &m_products[m_chosen] : nullptr;
}

void AddExchangeItemDialog::choose(int index)
{
    if (index < 0 || index >= m_products.size())
        return;
    m_chosen = index;
    // The quantity survives a change of product: 3 units at 120 become 3 units at 80, and the
    // total goes from 360 to 240.
    m_rate = m_products[index].sellingPrice;
    refresh();
}

void AddExchangeItemDialog::refresh()
{
    const bool any = chosen() != nullptr;
    m_details->setVisible(any);
    m_add->setEnabled(any);
    m_quantityText->setText(QString::number(m_quantity));
    m_rateText->setText(m_prefix + CurrencyNotifier::amountText(m_rate));
    m_total->setText(m_prefix + CurrencyNotifier::amountText(m_rate * m_quantity));
}

} // namespace tv

#include "moc_add_exchange_item_dialog.cpp"
