#include "voucher_item_table.h"

#include "voucher_line_fields.h"
#include "voucher_line_item_row.h"
#include "voucher_type_style.h"

#include "core/widgets/labeled_field.h"
#include "features/products/state/counter_search_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QStringListModel>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace tv {

namespace {
// The offers under a product field: more than a list shows; typing narrows them.
constexpr int kOffersAsked = 60;
} // namespace

VoucherItemTable::VoucherItemTable(QWidget* parent) : QWidget(parent), m_names(new QStringListModel(this))
{
    setObjectName(QStringLiteral("voucherItemTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_card = new VoucherLineCard(translate(QStringLiteral("Add Item")),
                                 translate(QStringLiteral("No items added yet. Click \"+ Add Item\" above.")),
                                 IconKind::inventory, this);
    column->addWidget(m_card);
    connect(m_card, &VoucherLineCard::addClicked, this, &VoucherItemTable::addItem);
    setType(m_type);
    setLines({});
}

void VoucherItemTable::setType(VoucherType type)
{
    m_type = type;
    const QString title = type == VoucherType::stockAdjustment ? QStringLiteral("Stock Items & Adjustments")
                                                                : QStringLiteral("Line Items / Products");
    m_card->setHeading(IconKind::tableChart, voucherTypeStyle(type).colour, translate(title));
    showRows();
}

void VoucherItemTable::setProducts(const QList<VoucherProductChoice>& products)
{
    offer(products);
}

void VoucherItemTable::offer(const QList<VoucherProductChoice>& products)
{
    m_products.clear();
    QStringList names;
    for (const VoucherProductChoice& p : products)
        if (!p.name.isEmpty()) {
            m_products.append(p);
            names.append(p.name);
            const auto known = std::find_if(m_known.begin(), m_known.end(), [&p](const VoucherProductChoice& k) { return k.id == p.id; });
            if (known == m_known.end())
                m_known.append(p);
            else
                *known = p;
        }
    m_names->setStringList(names);
}

void VoucherItemTable::useProductSearch(AppContext& context)
{
    if (m_search)
        return;
    m_search = new CounterSearchNotifier(context, {.text = {}, .scope = product_lookup::Scope::picker}, this, kOffersAsked);
    connect(m_search, &Notifier::changed, this, &VoucherItemTable::searchAnswered);
}

void VoucherItemTable::searchFor(VoucherLineItemRow* row, const QString& text)
{
    m_typedRow = row;
    if (m_search)
        m_search->setSearch({.text = text, .scope = product_lookup::Scope::picker});
}

void VoucherItemTable::codeEntered(VoucherLineItemRow* row, const QString& text)
{
    m_typedRow = row;
    const bool answered = m_search && m_search->hasAnswer() && !m_search->state().isLoading() && m_search->search().text == text;
    if (!m_search || answered) {
        row->pickOnlyOffer(text);
        return;
    }
    // A scanner is faster than the book: the code is picked once its own offers are read.
    m_pendingCode = text;
    m_search->setSearch({.text = text, .scope = product_lookup::Scope::picker});
}

void VoucherItemTable::searchAnswered()
{
    if (!m_search->hasAnswer() || m_search->state().isLoading())
        return;
    QList<VoucherProductChoice> choices;
    for (const ProductModel& p : m_search->products())
        choices << VoucherProductChoice{.id = p.id, .name = p.name, .sellingPrice = p.sellingPrice, .purchasePrice = p.purchasePrice};
    offer(choices);
    if (!m_typedRow)
        return;
    const QString asked = m_search->search().text;
    if (!m_pendingCode.isEmpty() && m_pendingCode == asked) {
        m_pendingCode.clear();
        m_typedRow->pickOnlyOffer(asked);
        return;
    }
    m_typedRow->relinkTyped();
    // The list under the field shows the new offers while it is being typed into.
    if (m_typedRow->productField()->lineEdit()->hasFocus())
        m_typedRow->productCompleter()->complete();
}

void VoucherItemTable::setLines(const QList<VoucherItemModel>& lines)
{
    m_lines = lines;
    voucher_line_fields::fitRows(m_rows, m_lines.size(), [this] { return makeRow(); });
    showRows();
}

void VoucherItemTable::showRows()
{
    for (int i = 0; i < m_rows.size() && i < m_lines.size(); ++i)
        m_rows[i]->showLine(i, m_lines[i], m_type);
    m_card->showEmpty(m_lines.isEmpty());
}

VoucherLineItemRow* VoucherItemTable::makeRow()
{
    auto* row = new VoucherLineItemRow(m_names, &m_products, &m_known, m_card);
    connect(row, &VoucherLineItemRow::productTyped, this, [this, row](const QString& text) { searchFor(row, text); });
    connect(row, &VoucherLineItemRow::codeEntered, this, [this, row](const QString& text) { codeEntered(row, text); });
    m_card->rows()->addWidget(row);
    // At once, not on the layout's next pass: the new row's field takes the focus now.
    row->show();
    connect(row, &VoucherLineItemRow::edited, this, [this, row](const VoucherItemModel& line) {
        if (const int index = int(m_rows.indexOf(row)); index >= 0)
            updateItem(index, line);
    });
    connect(row, &VoucherLineItemRow::removeClicked, this, [this, row] {
        if (const int index = int(m_rows.indexOf(row)); index >= 0)
            removeItem(index);
    });
    return row;
}

void VoucherItemTable::addItem()
{
    QList<VoucherItemModel> lines = m_lines;
    lines.append(newVoucherItemLine(m_type));
    commit(lines);
    if (!m_rows.isEmpty())
        m_rows.last()->productField()->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void VoucherItemTable::removeItem(int index)
{
    QList<VoucherItemModel> lines = m_lines;
    lines.removeAt(index);
    commit(lines);
}

void VoucherItemTable::updateItem(int index, const VoucherItemModel& line)
{
    QList<VoucherItemModel> lines = m_lines;
    lines[index] = line;
    commit(lines);
}

void VoucherItemTable::commit(const QList<VoucherItemModel>& lines)
{
    setLines(lines);
    emit linesChanged(lines);
}

} // namespace tv

#include "moc_voucher_item_table.cpp"
