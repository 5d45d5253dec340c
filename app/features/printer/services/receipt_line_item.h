#pragma once
#include "core/utils/money.h"

#include <QtCore/QString>

#include <optional>
#include <utility>

namespace tv {

// One sold or returned line of a receipt. Returned lines keep a positive quantity; the renderer
// prints their minus sign, so callers never have to flip signs twice.
struct ReceiptLineItem {
    QString name;
    double quantity = 0;
    Money unitPrice;
    // The amount the line was charged when it is not unit price × quantity (a line with its own
    // discount, whose unit price is then only shown).
    std::optional<Money> charged{};

    // A line charged `amount`, which its unit price times its quantity may not make.
    static ReceiptLineItem chargedLine(QString name, double quantity, Money unitPrice, Money amount)
    {
        ReceiptLineItem line{std::move(name), quantity, unitPrice};
        if (amount != line.amount())
            line.charged = amount;
        return line;
    }

    // Rounded to the paisa once per line, as the bill itself rounds it.
    Money amount() const { return charged ? *charged : unitPrice.times(quantity); }
    bool operator==(const ReceiptLineItem&) const = default;
};

} // namespace tv
