#include "features/printer/services/receipt_document_data.h"

namespace tv {

double ReceiptDocumentData::totalUnitsQty() const
{
    double total = 0;
    for (const ReceiptLineItem& item : items)
        total += item.quantity;
    return total;
}

} // namespace tv
