#include "voucher_type_style.h"

#include <array>

namespace tv {

namespace {
// In the types' own order, one row per type.
const std::array<VoucherTypeStyle, 16>& styles()
{
    static const std::array<VoucherTypeStyle, 16> table{{
        {QColor(0x10, 0xB9, 0x81), IconKind::callReceived},   // receipt
        {QColor(0xEF, 0x44, 0x44), IconKind::callMade},       // payment
        {QColor(0x63, 0x66, 0xF1), IconKind::book},           // journal
        {QColor(0x0D, 0x94, 0x88), IconKind::compareArrows},  // contra
        {QColor(0x25, 0x63, 0xEB), IconKind::pointOfSale},    // sales
        {QColor(0xD9, 0x77, 0x06), IconKind::shoppingBag},    // purchase
        {QColor(0x8B, 0x5C, 0xF6), IconKind::assignmentReturn}, // sales return
        {QColor(0xEA, 0x58, 0x0C), IconKind::keyboardReturn}, // purchase return
        {QColor(0xE1, 0x1D, 0x48), IconKind::moneyOff},       // expense
        {QColor(0x05, 0x96, 0x69), IconKind::attachMoney},    // income
        {QColor(0x08, 0x91, 0xB2), IconKind::trendingUp},     // advance
        {QColor(0x47, 0x55, 0x69), IconKind::wallet},         // opening balance
        {QColor(0x78, 0x35, 0x0F), IconKind::inventory},      // stock adjustment
        {QColor(0x1D, 0x4E, 0xD8), IconKind::receiptSlip},    // debit note
        {QColor(0x7C, 0x3A, 0xED), IconKind::requestQuote},   // credit note
        {QColor(0x0F, 0x76, 0x6E), IconKind::badge},          // payroll
    }};
    return table;
}
} // namespace

const VoucherTypeStyle& voucherTypeStyle(VoucherType type)
{
    return styles()[std::size_t(type)];
}

} // namespace tv
