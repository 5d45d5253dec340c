/*
 * Stores the basket's lines in order with a hash from key to position, and works out the bill's
 * figures from them. computeSubtotal adds up the line totals at the basket's tier; the caller
 * passes that subtotal to the discount, tax, charges and grand total, which BillAdjustments works
 * out. The quantity methods walk the lines on each call. toJson and fromJson carry the whole state
 * as one object, and the hash is rebuilt by put while reading.
 */
#include "cart_state.h"

#include "features/products/models/product_model.h"

#include <QtCore/QJsonArray>

#include <algorithm>

namespace tv {

namespace {

// A missing key, a null or another kind gives none, while an empty string stays a set, empty text.
std::optional<QString> textOrNone(const QJsonValue& v)
{
    return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

QJsonValue orNull(const std::optional<QString>& t)
{
    return t ? QJsonValue(*t) : QJsonValue(QJsonValue::Null);
}

} // namespace

// The pointer leads into the list, so it is good only until the lines next change; copy the line
// before calling put or remove.
const CartLineItem* CartLines::find(const QString& key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.constEnd() ? nullptr : &m_lines.at(*it);
}

void CartLines::put(const CartLineItem& line)
{
    if (const auto it = m_index.constFind(line.lineKey); it != m_index.constEnd()) {
        m_lines[*it] = line;
        return;
    }
    // The size before the append is the new line's position: with three lines present it gets 3.
    // Swapping the two steps would index it one too far.
    m_index.insert(line.lineKey, m_lines.size());
    m_lines.append(line);
}

void CartLines::remove(const QString& key)
{
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd())
        return;
    // The position is copied out because erasing the entry ends the iterator's life.
    const qsizetype at = *it;
    m_lines.removeAt(at);
    m_index.erase(it);
    // Lines behind the gap have moved up by one. Removing position 1 of four rewrites the entries
    // for positions 1 and 2; those before it still hold.
    for (qsizetype i = at; i < m_lines.size(); ++i)
        m_index[m_lines.at(i).lineKey] = i;
}

// Each lineTotal is already rounded and at least zero, so a heavily discounted line cannot eat
// into the others. An empty lookup prices lines from their own stored prices.
Money CartState::computeSubtotal(const ProductLookup& productOf) const
{
    Money sum;
    for (const CartLineItem& line : lines)
        sum += line.lineTotal(priceTier, productOf ? productOf(line.productId) : nullptr);
    return sum;
}

Money CartState::computeSubtotal(const QList<ProductModel>& products) const
{
    QHash<QString, const ProductModel*> byId;
    byId.reserve(products.size());
    // The map points into the caller's list and is used only within this call, so no product is
    // copied.
    for (const ProductModel& p : products)
        byId.insert(p.id, &p);
    return computeSubtotal([&byId](const QString& id) { return byId.value(id, nullptr); });
}

BillAdjustments CartState::adjustments() const
{
    return BillAdjustments{.discount = discount,
                           .isDiscountAmount = isDiscountAmount,
                           .tax = tax,
                           .isTaxAmount = isTaxAmount,
                           .otherCharges = otherCharges,
                           .isOtherChargesAmount = isOtherChargesAmount};
}

// This and the three figures below trust the subtotal they are given; pass the same one to each or
// the bill will not add up.
Money CartState::billDiscountAmount(Money subtotal) const
{
    return adjustments().discountAmount(subtotal);
}

Money CartState::computeTaxAmount(Money subtotal) const
{
    return adjustments().taxAmount(subtotal);
}

Money CartState::otherChargesAmount(Money subtotal) const
{
    return adjustments().otherChargesAmount(subtotal);
}

Money CartState::computeGrandTotal(Money subtotal) const
{
    return adjustments().grandTotal(subtotal);
}

// Counts the product's lines with and without a variation. One Dozen (1 times 12) and 3 single
// pieces make 15; a multiplier of zero or less counts as 1.
double CartState::quantityForProduct(const QString& productId) const
{
    double sum = 0;
    for (const CartLineItem& line : lines)
        if (line.productId == productId)
            sum += line.quantity * (line.unitMultiplier > 0 ? line.unitMultiplier : 1);
    return sum;
}

double CartState::quantityForVariation(const QString& productId, const QString& variationId) const
{
    double sum = 0;
    // A line without a variation compares as an empty id, so an empty variationId selects exactly
    // the plain lines and those whose id is empty.
    for (const CartLineItem& line : lines)
        if (line.productId == productId && line.variationId.value_or(QString()) == variationId)
            sum += line.quantity * (line.unitMultiplier > 0 ? line.unitMultiplier : 1);
    return sum;
}

// Adds quantities as sold, without the multiplier: one Dozen and 3 pieces make 4 here, not 15.
double CartState::totalUnitsCount() const
{
    double sum = 0;
    for (const CartLineItem& line : lines)
        sum += line.quantity;
    return sum;
}

QJsonObject CartState::toJson() const
{
    QJsonArray list;
    for (const CartLineItem& line : lines)
        list.append(line.toJson());
    return {{"lines", list},
            {"priceTier", priceTier},
            {"discount", discount},
            {"isDiscountAmount", isDiscountAmount},
            {"tax", tax},
            {"isTaxAmount", isTaxAmount},
            {"otherCharges", otherCharges},
            {"isOtherChargesAmount", isOtherChargesAmount},
            {"customerId", orNull(customerId)},
            {"heldBillNote", orNull(heldBillNote)},
            {"heldBillId", orNull(heldBillId)}};
}

CartState CartState::fromJson(const QJsonObject& json)
{
    CartState s;
    // A bad line is skipped and the reading goes on, unlike CartNotifier::loadFromHold, which
    // stops there. Lines go in by put, so the saved order returns and a repeated key keeps its
    // first place with the last content.
    for (const QJsonValue& v : json.value("lines").toArray())
        if (const auto line = CartLineItem::fromJson(v.toObject()); line && !line->lineKey.isEmpty())
            s.lines.put(*line);
    // Only the exact wholesale text is taken over; anything else leaves the default, retail.
    if (const QString tier = json.value("priceTier").toString(); tier == kWholesale)
        s.priceTier = kWholesale;
    s.discount = json.value("discount").toDouble();
    // The fallbacks for missing flags match the member defaults: discount as a percent, tax and
    // other charges as amounts.
    s.isDiscountAmount = json.value("isDiscountAmount").toBool(false);
    s.tax = json.value("tax").toDouble();
    s.isTaxAmount = json.value("isTaxAmount").toBool(true);
    s.otherCharges = json.value("otherCharges").toDouble();
    s.isOtherChargesAmount = json.value("isOtherChargesAmount").toBool(true);
    s.customerId = textOrNone(json.value("customerId"));
    s.heldBillNote = textOrNone(json.value("heldBillNote"));
    s.heldBillId = textOrNone(json.value("heldBillId"));
    return s;
}

} // namespace tv
