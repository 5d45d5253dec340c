#pragma once
#include "core/utils/money.h"

#include <QtCore/QString>

namespace tv {

// One sold or returned line of a receipt. Returned lines keep a positive quantity; the renderer
// prints their minus sign, so callers never have to flip signs twice.
struct ReceiptLineItem {
    QString name;
    double quantity = 0;
    Money unitPrice;

    // Rounded to the paisa once per line, as the bill itself rounds it.
    Money amount() const { return unitPrice.times(quantity); }
    bool operator==(const ReceiptLineItem&) const = default;
};

} // namespace tv
