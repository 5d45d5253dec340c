/*
 * Keeps the units that stay and the units that come back for a stored bill's sold lines and for
 * products added to it, and derives the money from them. The constructor fills the item list from
 * the bill, the steppers move units within an item, and keptLines and returnedLines read the
 * result off that list. No figure is cached: each call works from the items as they are. The
 * static checks and figures need no open edit; they take the stored bill and the proposed lines.
 */
#include "bill_return_edit.h"

#include <algorithm>
#include <cmath>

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

// A sale unit's share of quantities that are sums of real numbers.
constexpr double kBreUnitSlack = 1e-9;

// The units of one product on the bill before and after the edit, in sale units.
struct BreProductUnits {
    double sold = 0;
    double kept = 0;
    double returned = 0;
};

const InvoiceItemModel* breStoredLineById(const QList<InvoiceItemModel>& lines, const QString& id)
{
    for (const InvoiceItemModel& l : lines)
        if (!id.isEmpty() && l.id == id)
            return &l;
    return nullptr;
}

// A kept line as the store writes it: one that stays whole keeps the amount it was charged
// (which its unit price may not multiply back to), a changed one is its units at its price.
Money breKeptAmount(const QList<InvoiceItemModel>& stored, const KeptLine& k)
{
    const InvoiceItemModel* old = breStoredLineById(stored, k.id);
    // Both quantity and price must be exactly equal. With 3 units at 33.33 charged as 100.00,
    // keeping all 3 gives 100.00, while keeping 2 gives 66.66.
    const bool unchanged = old && old->quantity == k.quantity && old->unitPrice == k.unitPrice;
    return unchanged ? old->chargedAmount() : k.unitPrice.times(k.quantity);
}

const InvoiceItemModel* breSoldLineOf(const QList<InvoiceItemModel>& lines, const QString& productId)
{
    for (const InvoiceItemModel& l : lines)
        if (!productId.isEmpty() && l.productId && l.productId->trimmed() == productId && l.isSold())
            return &l;
    return nullptr;
}

// Lines without a product hold no stock and are left out. A kept line that names a stored
// line holds that line's units, whatever product it is written back under.
QList<std::pair<QString, BreProductUnits>> breUnitsPerProduct(const InvoiceModel& bill, const QList<KeptLine>& kept, const QList<ReturnedLine>& returned)
{
    QList<std::pair<QString, BreProductUnits>> per;
    // Finds the product's entry or appends an empty one, so entries stay in the order first met.
    // The reference points into the list and an append may move it, so use it before the next
    // call.
    const auto of = [&per](const QString& product) -> BreProductUnits& {
        for (auto& [id, units] : per)
            if (id == product)
                return units;
        per.append({product, BreProductUnits{}});
        return per.last().second;
    };
    const QList<InvoiceItemModel> stored = bill.items.value_or(QList<InvoiceItemModel>{});
    for (const InvoiceItemModel& line : stored)
        if (line.isSold() && line.productId && !line.productId->trimmed().isEmpty())
            of(line.productId->trimmed()).sold += line.quantity * line.unitMultiplier;
    for (const KeptLine& k : kept) {
        const InvoiceItemModel* old = breStoredLineById(stored, k.id);
        // The product and the multiplier come from the stored line when the id finds one. A line
        // without a stored match counts in single sale units.
        const QString product = old ? old->productId.value_or(QString()).trimmed() : k.productId.trimmed();
        if (!product.isEmpty())
            of(product).kept += k.quantity * (old ? old->unitMultiplier : 1.0);
    }
    for (const ReturnedLine& r : returned) {
        const QString product = r.productId.trimmed();
        if (product.isEmpty() || !(r.quantity > 0))
            continue;
        const InvoiceItemModel* sold = breSoldLineOf(stored, product);
        of(product).returned += r.quantity * (sold ? sold->unitMultiplier : 1.0);
    }
    return per;
}

} // namespace

std::optional<QString> BillReturnEdit::refusalOf(const InvoiceModel& bill, const QList<KeptLine>& kept, const QList<ReturnedLine>& returned,
                                                 Money discount, Money taxAmount, Money refund, Money total)
{
    // The checks run in order and the first that fails gives the answer. This one expects the
    // unreduced discount and tax; the share that stays with the kept goods is worked out in
    // figuresOf.
    if (discount != bill.discount || taxAmount != bill.taxAmount)
        return QStringLiteral("A return keeps the bill's discount and tax as they are. Nothing was changed.");
    const QList<InvoiceItemModel> stored = bill.items.value_or(QList<InvoiceItemModel>{});
    for (const KeptLine& k : kept)
        if (const InvoiceItemModel* old = breStoredLineById(stored, k.id); old && old->unitPrice != k.unitPrice)
            return QStringLiteral("A line that stays on the bill keeps its price. Nothing was changed.");
    for (const auto& [product, units] : breUnitsPerProduct(bill, kept, returned)) {
        if (units.returned > units.sold + kBreUnitSlack)
            return QStringLiteral("More units come back than the bill sold. Nothing was changed.");
        // Only a shortfall is refused. With 5 sold, 3 kept and 1 returned leave one unit
        // unexplained; 5 kept and 1 returned pass, as an exchange may put on more of the same
        // product.
        if (units.kept + units.returned < units.sold - kBreUnitSlack)
            return QStringLiteral("Every unit the bill sold must stay on it or come back. Nothing was changed.");
    }
    const BillReturnFigures f = figuresOf(bill, kept);
    if (refund != f.refund || total != f.newTotal)
        return QStringLiteral("The refund or the new total does not agree with the bill's lines. Nothing was changed.");
    return std::nullopt;
}

QList<UnitsLeaving> BillReturnEdit::unitsLeaving(const InvoiceModel& bill, const QList<KeptLine>& kept, const QList<ReturnedLine>& returned)
{
    QList<UnitsLeaving> out;
    // Returned units are not set off against those put on: with 5 sold, 4 kept and 3 returned,
    // only 2 of the kept units are from the sale and the other 2 leave the stock.
    for (const auto& [product, units] : breUnitsPerProduct(bill, kept, returned))
        if (const double more = units.kept + units.returned - units.sold; more > kBreUnitSlack)
            out.append({product, more});
    return out;
}

BillReturnEdit::BillReturnEdit(InvoiceModel bill) : m_bill(std::move(bill))
{
    const QList<InvoiceItemModel> lines = m_bill.items.value_or(QList<InvoiceItemModel>{});
    // Each returned line is claimed by at most one sold line, so two sold lines of one product do
    // not both show the same earlier return.
    QList<bool> matched(lines.size(), false);
    for (const InvoiceItemModel& line : lines) {
        if (!line.isSold())
            continue;
        EditBillItemState item;
        item.id = line.id.isEmpty() ? std::nullopt : std::optional<QString>(line.id);
        item.productId = line.productId;
        item.name = nameOf(line.productName);
        item.activeQty = line.quantity;
        item.soldQty = line.quantity;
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
    // Units put on beyond what the line sold go off the bill; only sold units come back.
    const double unaccounted = item.soldQty - item.activeQty - item.returnQty;
    // With 3 sold and none returned, going from 5 active to 4 gives 3 - 4 - 0 = -1, clamped to 0,
    // so nothing comes back; going from 3 to 2 gives 1, which is returned. An added product has 0
    // sold and gains no returned units here.
    item.returnQty += std::clamp(unaccounted, 0.0, step);
}

void BillReturnEdit::raiseActive(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    EditBillItemState& item = m_items[index];
    // Returned units are taken back before new ones are put on. With 3 sold, 2 active and 1
    // returned, the first raise gives 3 and 0, the second 4 and 0.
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
    if (index < 0 || index >= m_items.size())
        return;
    EditBillItemState& item = m_items[index];
    // The step is held by what is active and by what the line sold and has not yet had returned: 2
    // sold, 3 active and 1.5 returned give 0.5. For an added product it is 0, so nothing happens.
    const double step = std::min({1.0, item.activeQty, item.soldQty - item.returnQty});
    if (!(step > 0))
        return;
    item.activeQty -= step;
    item.returnQty += step;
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
            sum += line.chargedAmount();
    return sum;
}

Money BillReturnEdit::newSubtotal() const
{
    const QList<InvoiceItemModel> stored = m_bill.items.value_or(QList<InvoiceItemModel>{});
    Money sum;
    for (const KeptLine& line : keptLines())
        sum += breKeptAmount(stored, line);
    return sum;
}

Money BillReturnEdit::totalReturnedValue() const
{
    Money sum;
    for (const EditBillItemState& item : m_items)
        sum += item.unitPrice.times(item.returnQty);
    return sum;
}

BillReturnFigures BillReturnEdit::figuresOf(const InvoiceModel& bill, const QList<KeptLine>& kept)
{
    const QList<InvoiceItemModel> stored = bill.items.value_or(QList<InvoiceItemModel>{});
    Money keptSubtotal;
    for (const KeptLine& line : kept)
        keptSubtotal += breKeptAmount(stored, line);
    Money soldSubtotal;
    for (const InvoiceItemModel& line : bill.items.value_or(QList<InvoiceItemModel>{}))
        if (line.isSold())
            soldSubtotal += line.chargedAmount();
    BillReturnFigures f;
    // The kept goods' part of a whole, rounded to the nearest paisa: a discount of 100.00 with
    // 300.00 kept of 400.00 sold gives 75.00. The first test also keeps the division away from
    // zero, and kept goods worth as much as those sold, or more, leave the whole as it is.
    const auto keptShareOf = [&](Money whole) {
        if (!soldSubtotal.isPositive() || keptSubtotal >= soldSubtotal)
            return whole;
        return Money::fromPaisas(std::llround(static_cast<long double>(whole.paisas()) * keptSubtotal.paisas() / soldSubtotal.paisas()));
    };
    f.newDiscount = keptShareOf(bill.discount);
    f.newTax = keptShareOf(bill.taxAmount);
    f.newTotal = std::max(Money{}, keptSubtotal + f.newTax + bill.otherCharges - f.newDiscount);
    const Money net = bill.effectiveNetTotal();
    // A stored net total that is not positive gives no worth to compare with, so the worth is
    // added up again from the lines.
    const Money base = net.isPositive() ? net : soldSubtotal + bill.taxAmount + bill.otherCharges - bill.discount;
    // Goods that come back never raise the bill: a discount that also gave the other charges away
    // keeps, of its own, what holds the total where it was.
    const Money ceiling = std::max(Money{}, base);
    // Two lines of 100.00 with 50.00 other charges and a 250.00 discount come to 0. Keeping one
    // line leaves a 125.00 discount and would make the total 25.00, so 25.00 more of the discount
    // is kept and the total stays 0. The discount kept can never exceed the bill's own.
    if (keptSubtotal <= soldSubtotal && f.newTotal > ceiling) {
        const Money held = std::min(f.newTotal - ceiling, bill.discount - f.newDiscount);
        if (held.isPositive()) {
            f.newDiscount += held;
            f.newTotal -= held;
        }
    }
    f.refund = std::max(Money{}, base - f.newTotal);
    // A bill marked paid was paid in full, also when its row came without a paid amount.
    const Money paid = std::max({Money{}, bill.paidAmount, bill.status == InvoiceStatus::paid ? base : Money{}});
    // A bill worth 500.00 with 450.00 paid that falls to 400.00 has a refund of 100.00: 50.00 in
    // cash and the other 50.00 off the customer's balance. With only 300.00 paid, no cash goes
    // out.
    f.cashBack = std::min(f.refund, std::max(Money{}, paid - f.newTotal));
    const bool hasCustomer = bill.customerId && !bill.customerId->trimmed().isEmpty();
    f.balanceCredit = hasCustomer ? f.refund - f.cashBack : Money{};
    f.extra = std::max(Money{}, f.newTotal - base);
    f.collected = hasCustomer ? Money{} : f.extra;
    f.paidAfter = paid - f.cashBack + f.collected;
    // A fully paid 500.00 bill that rises to 600.00 becomes partial when a customer owes the
    // extra, and paid when there is no customer and the extra is collected.
    if (f.extra.isPositive())
        f.status = f.paidAfter >= f.newTotal ? InvoiceStatus::paid : f.paidAfter.isPositive() ? InvoiceStatus::partial : InvoiceStatus::unpaid;
    return f;
}

BillReturnFigures BillReturnEdit::figures() const
{
    return figuresOf(m_bill, keptLines());
}

Money BillReturnEdit::newGrandTotal() const
{
    return figures().newTotal;
}

Money BillReturnEdit::refundDue() const
{
    return figures().refund;
}

QList<KeptLine> BillReturnEdit::keptLines() const
{
    QList<KeptLine> kept;
    // An item with no active units is left out, so a line returned in full is missing here and
    // appears only in returnedLines.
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
