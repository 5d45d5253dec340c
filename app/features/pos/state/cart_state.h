#pragma once
// The whole basket of the counter as one value: its lines in the order first added, the price
// tier, the bill discount, tax and other charges, the customer and the held bill it came from.
#include "cart_line_item.h"

#include "features/pos/models/bill_adjustments.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace tv {

struct ProductModel;

// Lines by key in the order they were first added. Both containers are shared between copies,
// so a new state copies them only when it changes them: one copy of the list, never a rebuild
// per line.
class CartLines {
public:
    qsizetype size() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    bool contains(const QString& key) const { return m_index.contains(key); }
    const CartLineItem* find(const QString& key) const;
    const QList<CartLineItem>& list() const { return m_lines; }
    auto begin() const { return m_lines.cbegin(); }
    auto end() const { return m_lines.cend(); }

    // A key that is there keeps its place; a new one goes to the end.
    void put(const CartLineItem& line);
    void remove(const QString& key);

    bool operator==(const CartLines& o) const { return m_lines == o.m_lines; }

private:
    QList<CartLineItem> m_lines;
    QHash<QString, qsizetype> m_index;
};

struct CartState {
    static inline const QString kRetail = QStringLiteral("retail");
    static inline const QString kWholesale = QStringLiteral("wholesale");

    CartLines lines{};
    QString priceTier = kRetail;
    // Each of the three is an amount when its flag says so, else a percent.
    double discount = 0;
    bool isDiscountAmount = false;
    double tax = 0;
    bool isTaxAmount = true;
    double otherCharges = 0;
    bool isOtherChargesAmount = true;
    std::optional<QString> customerId{};
    std::optional<QString> heldBillNote{};
    std::optional<QString> heldBillId{};

    // The product of a line by its id, or null when the catalogue no longer holds it.
    using ProductLookup = std::function<const ProductModel*(const QString& productId)>;

    Money computeSubtotal(const ProductLookup& productOf) const;
    // Indexes the list by id (a later duplicate wins) for one sum.
    Money computeSubtotal(const QList<ProductModel>& products) const;
    // The discount, tax and other charges by the one rule of every bill.
    BillAdjustments adjustments() const;
    Money billDiscountAmount(Money subtotal) const;
    // A percent tax is taken of the subtotal after the bill discount.
    Money computeTaxAmount(Money subtotal) const;
    // Percent other charges are taken of the subtotal before the bill discount.
    Money otherChargesAmount(Money subtotal) const;
    // Subtotal less bill discount plus tax and other charges, never below zero.
    Money computeGrandTotal(Money subtotal) const;
    // What the basket takes of the product's stock, in its stock unit: a line of one Dozen is 12.
    double quantityForProduct(const QString& productId) const;
    // The same for the lines of one variation of the product.
    double quantityForVariation(const QString& productId, const QString& variationId) const;
    double totalUnitsCount() const;

    // The basket as this device keeps it between runs; a line that does not read is dropped.
    QJsonObject toJson() const;
    static CartState fromJson(const QJsonObject& json);

    bool operator==(const CartState&) const = default;
};

} // namespace tv
