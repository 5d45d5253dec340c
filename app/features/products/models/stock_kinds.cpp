/*
 * Translates the direction, reference and reason of a stock movement between enum values and
 * stored texts. Each set has one table that serves both ways, so reading and writing cannot drift
 * apart, and each reading names the value to fall back on.
 */
#include "stock_kinds.h"

#include "core/utils/json_row_reader.h"

namespace tv {

namespace {

// These texts stand in saved rows: if one is changed here, rows holding the old text read as the
// fallback. A new enumerator needs its own entry, since both ways look only in the table.
constexpr StoredText<StockDirection> kDirections[] = {
    {StockDirection::stockIn, "stock_in"}, {StockDirection::stockOut, "stock_out"}};
constexpr StoredText<StockReference> kReferences[] = {
    {StockReference::manual, "manual"},         {StockReference::audit, "audit"},
    {StockReference::opening, "opening"},       {StockReference::bulkUpdate, "bulk_update"},
    {StockReference::invoice, "invoice"},       {StockReference::invoiceReturn, "invoice_return"},
    {StockReference::customer, "customer"},     {StockReference::supplier, "supplier"},
    {StockReference::transaction, "transaction"},
};
// The stored "return" is a C++ keyword, hence the different enumerator name.
constexpr StoredText<StockReason> kReasons[] = {
    {StockReason::manual, "manual"},   {StockReason::purchase, "purchase"}, {StockReason::customerReturn, "return"},
    {StockReason::opening, "opening"}, {StockReason::audit, "audit"},       {StockReason::sale, "sale"},
    {StockReason::damage, "damage"},   {StockReason::expired, "expired"},   {StockReason::theft, "theft"},
    {StockReason::wastage, "wastage"},
};

} // namespace

StockDirection stockDirectionFromText(const QString& text)
{
    return fromStoredText(kDirections, text, StockDirection::stockOut);
}
QString toText(StockDirection direction) { return toStoredText(kDirections, direction); }
StockReference stockReferenceFromText(const QString& text)
{
    return fromStoredText(kReferences, text, StockReference::manual);
}
QString toText(StockReference reference) { return toStoredText(kReferences, reference); }
StockReason stockReasonFromText(const QString& text) { return fromStoredText(kReasons, text, StockReason::manual); }
QString toText(StockReason reason) { return toStoredText(kReasons, reason); }

} // namespace tv
