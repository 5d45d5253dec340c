#pragma once
// The closed sets of a stock movement and the texts they are stored as. An unknown text reads as
// the set's default (a direction other than "stock_in" lowers stock, as every writer means it).
#include <QtCore/QString>

namespace tv {

enum class StockDirection {
    stockIn,  // "stock_in"
    stockOut, // "stock_out", also any other text
};

// The kind of document behind a movement.
enum class StockReference {
    manual,        // "manual", the default: the stock book and the quick stock dialog
    audit,         // "audit": an exact count, or a stock typed into the item editor
    opening,       // "opening": the opening stock of a new product
    bulkUpdate,    // "bulk_update"
    invoice,       // "invoice": a sale
    invoiceReturn, // "invoice_return": the returns of a saved bill
    customer,      // "customer": the customer form's item lines
    supplier,      // "supplier": the supplier form's item lines
    transaction,   // "transaction": ledger and cash-book item lines
};

enum class StockReason {
    manual,   // "manual", the default
    purchase, // "purchase"
    customerReturn, // "return"
    opening,  // "opening"
    audit,    // "audit"
    sale,     // "sale"
    damage,   // "damage"
    expired,  // "expired"
    theft,    // "theft"
    wastage,  // "wastage"
};

StockDirection stockDirectionFromText(const QString& text);
QString toText(StockDirection direction);
StockReference stockReferenceFromText(const QString& text);
QString toText(StockReference reference);
StockReason stockReasonFromText(const QString& text);
QString toText(StockReason reason);

} // namespace tv
