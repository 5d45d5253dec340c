#pragma once
// What the bill preview hands the invoice store to store a sale, and what the return sheet hands
// it to edit one. The preview speaks in maps with camelCase keys; each line is read once, here,
// so a line without a number for its quantity or price is refused before anything is written.
#include "core/utils/money.h"

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

// One line of a sale, in the line's own unit.
struct SaleLine {
    // Any text the caller gave; only a UUID is stored as the line's product, but the stock and
    // the voucher item follow any non-empty id.
    QString productId{};
    std::optional<QString> productName{};
    double quantity = 0;
    Money unitPrice{};
    // Base units in one line unit (12 for a dozen).
    double unitMultiplier = 1;
    Money discountAmount{};
    Money taxAmount{};
    std::optional<QString> unitName{};
    std::optional<QString> imeiSerial{};
    std::optional<QString> batchNumber{};
    // The product's variation the basket line was (its stock moves with the product's).
    std::optional<QString> variationId{};
    // The line's total as the caller computed it; else quantity × price − discount.
    std::optional<Money> totalPrice{};

    Money lineTotal() const { return totalPrice ? *totalPrice : unitPrice.times(quantity) - discountAmount; }
    // Keys productId, productName, quantity, unitPrice, unitMultiplier, discountAmount,
    // taxAmount, unitName, imeiSerial, batchNumber, variationId, totalPrice. None (the reason in *error) when
    // quantity or unitPrice is missing or not a number, or another number key holds no number.
    static std::optional<SaleLine> fromJson(const QJsonObject& line, QString* error = nullptr);
};

// A finished sale as the bill preview shows it.
struct NewSale {
    // Blank: a new id.
    QString draftId{};
    // Blank, or held by another bill of the business: this counter's next number.
    QString billNumber{};
    std::optional<QString> customerId{};
    std::optional<QString> supplierId{};
    QList<SaleLine> items{};
    Money totalAmount{};
    Money subtotal{};
    Money discount{};
    Money taxAmount{};
    Money otherCharges{};
    Money paidAmount{};
    std::optional<Money> receivedAmount{};
    std::optional<Money> changeAmount{};
    Money remainingBalance{};
    // As the payment step names it ("cash", "Bank Transfer", "JazzCash", "Credit", "Partial" …).
    QString paymentMethod = QStringLiteral("cash");
    std::optional<QString> bankId{};
    std::optional<QString> bankName{};
    std::optional<QString> referenceNo{};
    std::optional<QString> partyName{};
    std::optional<QString> partyPhone{};
    std::optional<QString> notes{};
    QString priceTier = QStringLiteral("retail");
    // "paid", "unpaid" or "partial".
    QString status = QStringLiteral("paid");
    std::optional<QString> cashierName{};
    std::optional<QString> cashierSlot{};
    QString invoiceMode = QStringLiteral("normal");
    std::optional<QString> fbrInvoiceNumber{};
    std::optional<QString> fbrStatus{};
    std::optional<QString> fbrQrCode{};
    std::optional<QString> fbrPosId{};
};

// A line that stays on an edited bill, with the quantity that stays.
struct KeptLine {
    QString id{};
    QString productId{};
    std::optional<QString> name{};
    double quantity = 0;
    Money unitPrice{};
    // Keys id, productId (or product_id), name (or productName, product_name), quantity,
    // unitPrice (or unit_price). None (reason in *error) without a numeric quantity and price.
    static std::optional<KeptLine> fromJson(const QJsonObject& line, QString* error = nullptr);
};

// Goods of a line that come back, with the quantity returned (above 0 to count).
struct ReturnedLine {
    QString productId{};
    std::optional<QString> name{};
    double quantity = 0;
    Money unitPrice{};
    // As KeptLine without the id; a missing quantity or price reads as 0.
    static std::optional<ReturnedLine> fromJson(const QJsonObject& line, QString* error = nullptr);
};

} // namespace tv
