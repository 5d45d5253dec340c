#include "voucher_line_item_row.h"

#include "voucher_line_field_grid.h"
#include "voucher_line_fields.h"

#include "features/vouchers/models/voucher_amount_text.h"
#include "features/vouchers/services/voucher_line_amounts.h"
#include "features/vouchers/services/voucher_line_edits.h"

#include "core/widgets/labeled_field.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {
struct AdjustmentEntry {
    const char* value;
    const char* label;
};
constexpr AdjustmentEntry kAdjustments[] = {
    {"excess", "Excess (+)"},
    {"shortage", "Shortage (-)"},
    {"damaged", "Damaged (-)"},
    {"lost", "Lost (-)"},
};

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

const VoucherProductChoice* offeredById(const QList<VoucherProductChoice>& products, const QString& id)
{
    for (const VoucherProductChoice& p : products)
        if (p.id == id)
            return &p;
    return nullptr;
}

const VoucherProductChoice* offeredByName(const QList<VoucherProductChoice>& products, const QString& text)
{
    for (const VoucherProductChoice& p : products)
        if (sameName(p.name, text))
            return &p;
    return nullptr;
}

QString quantityText(double quantity)
{
    return quantity > 0 ? voucher_line_fields::decimalText(quantity) : QStringLiteral("1");
}
} // namespace

VoucherLineItemRow::VoucherLineItemRow(QAbstractItemModel* names, const QList<VoucherProductChoice>* offers,
                                       const QList<VoucherProductChoice>* known, QWidget* parent)
    : QFrame(parent), m_offers(offers), m_known(known)
{
    using namespace voucher_line_fields;
    setObjectName(QStringLiteral("itemRow"));
    m_product = new LabeledField(LabeledField::Params{.hint = translate(QStringLiteral("Product Name or Scan Barcode"))}, this);
    m_product->setObjectName(QStringLiteral("productName"));
    m_completer = new VoucherLineSuggestions(names, m_product);
    const LineRowHead head = lineRowHead(this, m_product);
    QVBoxLayout* column = head.column;
    m_divider = head.divider;
    m_number = head.number;
    m_remove = head.remove;

    auto* second = new VoucherLineFieldGrid(this);
    second->setLeadingIndent(36);
    m_quantity = decimalField(translate(QStringLiteral("Qty")), second);
    m_quantity->setObjectName(QStringLiteral("quantity"));
    m_rate = decimalField(translate(QStringLiteral("Rate (PKR)")), second);
    m_rate->setObjectName(QStringLiteral("rate"));
    m_discount = decimalField(translate(QStringLiteral("Disc %")), second);
    m_discount->setObjectName(QStringLiteral("discount"));

    m_adjustmentColumn = labeledBox(translate(QStringLiteral("Type")), &m_adjustment, second);
    m_adjustment->setObjectName(QStringLiteral("adjustmentType"));
    m_adjustment->setPlaceholderText(translate(QStringLiteral("Choose the kind")));
    for (const AdjustmentEntry& e : kAdjustments)
        m_adjustment->addItem(translate(QString::fromLatin1(e.label)), QString::fromLatin1(e.value));

    m_total = new QLabel(second);
    m_total->setObjectName(QStringLiteral("lineTotal"));
    m_total->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    m_total->setMinimumHeight(52);
    second->addField(m_quantity, 2);
    second->addField(m_rate, 3);
    second->addField(m_discount, 2);
    second->addField(m_adjustmentColumn, 3);
    second->addField(m_total, 3, Qt::AlignBottom);
    column->addWidget(second);

    connect(m_product->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        VoucherItemModel line = m_line;
        line.productName = text;
        line.productId = productNamedBy(text);
        m_line = line;
        emit edited(line);
        emit productTyped(text);
    });
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { pick(VoucherLineSuggestions::chosenRow(index)); });
    // A scanner types the code and Enter: a code that names one product picks it (the table
    // waits for the offers of that code first when they follow a search).
    connect(m_product->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (const QString typed = m_product->text().trimmed(); !typed.isEmpty())
            emit codeEntered(typed);
    });
    connect(m_quantity->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        VoucherItemModel line = m_line;
        line.quantity = numberOf(text);
        edit(line);
    });
    connect(m_rate->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        VoucherItemModel line = m_line;
        line.rate = amountOf(text);
        edit(line);
    });
    connect(m_discount->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        VoucherItemModel line = m_line;
        line.discount = numberOf(text);
        edit(line);
    });
    connect(m_adjustment, &QComboBox::activated, this, [this](int index) {
        VoucherItemModel line = m_line;
        line.adjustmentType = m_adjustment->itemData(index).toString();
        edit(line);
    });
    connect(m_remove, &QToolButton::clicked, this, &VoucherLineItemRow::removeClicked);
}

void VoucherLineItemRow::showLine(int index, const VoucherItemModel& line, VoucherType type)
{
    using namespace voucher_line_fields;
    // A row shows another line after one above it is removed: what it came with is that line's.
    // Lines of a copy have no ids yet: one the row did not make itself is another.
    // A product the offers lack only ever comes from outside the row.
    const bool another = line.id.isEmpty() ? line != m_line : line.id != m_arrived.id;
    if (another || (line.productId && line.productId != m_arrived.productId && !offeredById(*m_known, *line.productId)))
        m_arrived = line;
    m_line = line;
    m_type = type;
    const bool adjustment = type == VoucherType::stockAdjustment;
    m_divider->setVisible(index > 0);
    showNumber(m_number, index + 1);
    showText(m_product, line.productName);
    if (numberOf(m_quantity->text()) != line.quantity)
        showText(m_quantity, quantityText(line.quantity));
    if (amountOf(m_rate->text()) != line.rate)
        showText(m_rate, line.rate.isPositive() ? decimalText(line.rate) : QString());
    if (numberOf(m_discount->text()) != line.discount)
        showText(m_discount, line.discount > 0 ? decimalText(line.discount) : QString());
    m_discount->setVisible(!adjustment);
    m_adjustmentColumn->setVisible(adjustment);
    m_adjustment->setCurrentIndex(m_adjustment->findData(line.adjustmentType.value_or(QString())));
    m_total->setText(voucherAmountText(line.totalAmount));
}

std::optional<QString> VoucherLineItemRow::productNamedBy(const QString& text) const
{
    // A product no longer offered (deleted since the voucher was written) is known by the name the
    // line came with.
    const auto nameOf = [this](const QString& id) -> std::optional<QString> {
        if (const VoucherProductChoice* p = offeredById(*m_known, id))
            return p->name;
        if (m_arrived.productId == id)
            return m_arrived.productName;
        return std::nullopt;
    };
    if (m_line.productId)
        if (const std::optional<QString> name = nameOf(*m_line.productId); name && sameName(*name, text))
            return m_line.productId;
    if (const VoucherProductChoice* p = offeredByName(*m_known, text))
        return p->id;
    if (m_arrived.productId && !offeredById(*m_known, *m_arrived.productId) && sameName(m_arrived.productName, text))
        return m_arrived.productId;
    // Any other name is another item: it must not move a product's stock.
    return std::nullopt;
}

bool VoucherLineItemRow::pickOnlyOffer(const QString& typed)
{
    m_completer->setCompletionPrefix(typed);
    if (m_completer->completionCount() != 1 || !m_completer->setCurrentRow(0))
        return false;
    pick(VoucherLineSuggestions::chosenRow(m_completer->currentIndex()));
    return true;
}

void VoucherLineItemRow::relinkTyped()
{
    const std::optional<QString> named = productNamedBy(m_product->text());
    if (named == m_line.productId)
        return;
    VoucherItemModel line = m_line;
    line.productId = named;
    m_line = line;
    emit edited(line);
}

void VoucherLineItemRow::pick(int product)
{
    if (product < 0 || product >= m_offers->size())
        return;
    const VoucherItemModel line = withProduct(m_line, m_offers->at(product), m_type);
    voucher_line_fields::showText(m_product, line.productName);
    m_line = line;
    emit edited(line);
}

void VoucherLineItemRow::edit(VoucherItemModel line)
{
    line = withLineAmounts(line);
    m_line = line;
    emit edited(line);
}

} // namespace tv

#include "moc_voucher_line_item_row.cpp"
