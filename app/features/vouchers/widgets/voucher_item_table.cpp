#include "voucher_item_table.h"

#include "voucher_line_fields.h"
#include "voucher_line_item_row.h"
#include "voucher_type_style.h"

#include "core/widgets/labeled_field.h"
#include "l10n/translate.h"

#include <QtCore/QStringListModel>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>

namespace tv {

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
    m_products.clear();
    QStringList names;
    for (const VoucherProductChoice& p : products)
        if (!p.name.isEmpty()) {
            m_products.append(p);
            names.append(p.name);
        }
    m_names->setStringList(names);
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
    auto* row = new VoucherLineItemRow(m_names, &m_products, m_card);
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
