#include "bill_return_edit.h"

#include <algorithm>

namespace tv {

namespace {

// A step takes one unit, or what is left when less than one remains.
double stepFrom(double quantity)
{
    return std::min(1.0, quantity);
}

QString nameOf(const std::optional<QString>& name)
{
    return name && !name->isEmpty() ? *name : QStringLiteral("Product");
}

bool sameProduct(const InvoiceItemModel& sold, const InvoiceItemModel& returned)
{
    if (sold.productId && !sold.productId->isEmpty())
        return returned.productId == sold.productId;
    return returned.productName.value_or(QString()) == sold.productName.value_or(QString());
}

} // namespace

BillReturnEdit::BillReturnEdit(InvoiceModel bill) : m_bill(std::move(bill))
{
    const QList<InvoiceItemModel> lines = m_bill.items.value_or(QList<InvoiceItemModel>{});
    QList<bool> matched(lines.size(), false);
    for (const InvoiceItemModel& line : lines) {
        if (!line.isSold())
            continue;
        EditBillItemState item;
        item.id = line.id.isEmpty() ? std::nullopt : std::optional<QString>(line.id);
        item.productId = line.productId;
        item.name = nameOf(line.productName);
        item.activeQty = line.quantity;
        item.unitPrice = line.unitPrice;
        for (int i = 0; i < lines.size(); ++i) {
            if (matched[i] || !lines[i].isReturned() || !sameProduct(line, lines[i]))
                continue;
            matched[i] = true;
            item.returnedBefore = -lines[i].quantity;
            break;
        }
        item.originalQty = item.activeQty;
        m_items.append(item);
    }
}

void BillReturnEdit::lowerActive(int index)
{
    if (index < 0 || index >= m_items.size() || !(m_items[index].activeQty > 0))
        return;
    EditBillItemState& item = m_items[index];
    const double step = stepFrom(item.activeQty);
    item.activeQty -= step;
    item.returnQty += step;
}

void BillReturnEdit::raiseActive(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    EditBillItemState& item = m_items[index];
    if (item.returnQty > 0) {
        const double step = stepFrom(item.returnQty);
        item.returnQty -= step;
        item.activeQty += step;
        return;
    }
    item.activeQty += 1;
}

void BillReturnEdit::lowerReturn(int index)
{
    if (index < 0 || index >= m_items.size() || !(m_items[index].returnQty > 0))
        return;
    EditBillItemState& item = m_items[index];
    const double step = stepFrom(item.returnQty);
    item.returnQty -= step;
    item.activeQty += step;
}

void BillReturnEdit::raiseReturn(int index)
{
    lowerActive(index);
}

void BillReturnEdit::addItem(const QString& productId, const QString& name, double quantity, Money unitPrice)
{
    if (!(quantity > 0))
        return;
    EditBillItemState item;
    item.productId = productId.isEmpty() ? std::nullopt : std::optional<QString>(productId);
    item.name = nameOf(name);
    item.originalQty = quantity;
    item.activeQty = quantity;
    item.unitPrice = unitPrice;
    m_items.append(item);
}

Money BillReturnEdit::originalSubtotal() const
{
    Money sum;
    for (const InvoiceItemModel& line : m_bill.items.value_or(QList<InvoiceItemModel>{}))
        if (line.isSold())
            sum += line.lineValue();
    return sum;
}

Money BillReturnEdit::newSubtotal() const
{
    Money sum;
    for (const EditBillItemState& item : m_items)
        sum += item.unitPrice.times(item.activeQty);
    return sum;
}

Money BillReturnEdit::totalReturnedValue() const
{
    Money sum;
    for (const EditBillItemState& item : m_items)
        sum += item.unitPrice.times(item.returnQty);
    return sum;
}

Money BillReturnEdit::newGrandTotal() const
{
    return std::max(Money{}, newSubtotal() - m_bill.discount + m_bill.taxAmount + m_bill.otherCharges);
}

Money BillReturnEdit::refundDue() const
{
    const Money net = m_bill.effectiveNetTotal();
    const Money base = net.isPositive() ? net : originalSubtotal() - m_bill.discount + m_bill.taxAmount + m_bill.otherCharges;
    return std::max(Money{}, base - newGrandTotal());
}

QList<KeptLine> BillReturnEdit::keptLines() const
{
    QList<KeptLine> kept;
    for (const EditBillItemState& item : m_items)
        if (item.activeQty > 0)
            kept.append(KeptLine{.id = item.id.value_or(QString()),
                                 .productId = item.productId.value_or(QString()),
                                 .name = item.name,
                                 .quantity = item.activeQty,
                                 .unitPrice = item.unitPrice});
    return kept;
}

QList<ReturnedLine> BillReturnEdit::returnedLines() const
{
    QList<ReturnedLine> returned;
    for (const EditBillItemState& item : m_items)
        if (item.returnQty > 0)
            returned.append(ReturnedLine{.productId = item.productId.value_or(QString()),
                                         .name = item.name,
                                         .quantity = item.returnQty,
                                         .unitPrice = item.unitPrice});
    return returned;
}

QJsonObject BillReturnEdit::toJson(const KeptLine& line)
{
    return {{QStringLiteral("id"), line.id.isEmpty() ? QJsonValue() : QJsonValue(line.id)},
            {QStringLiteral("productId"), line.productId},
            {QStringLiteral("name"), line.name.value_or(QString())},
            {QStringLiteral("quantity"), line.quantity},
            {QStringLiteral("unitPrice"), line.unitPrice.toDouble()}};
}

QJsonObject BillReturnEdit::toJson(const ReturnedLine& line)
{
    return {{QStringLiteral("productId"), line.productId},
            {QStringLiteral("name"), line.name.value_or(QString())},
            {QStringLiteral("quantity"), line.quantity},
            {QStringLiteral("unitPrice"), line.unitPrice.toDouble()}};
}

} // namespace tv
