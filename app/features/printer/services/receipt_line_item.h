#pragma once
#include <QtCore/QString>

namespace tv {

// One sold or returned line of a receipt. Returned lines keep a positive quantity; the renderer
// prints their minus sign, so callers never have to flip signs twice.
struct ReceiptLineItem {
    QString name;
    double quantity = 0;
    double unitPrice = 0;

    double amount() const { return quantity * unitPrice; }
    bool operator==(const ReceiptLineItem&) const = default;
};

} // namespace tv
