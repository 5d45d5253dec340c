#include "voucher_type.h"

namespace tv::voucher_type {

namespace {

struct TypeTexts {
    VoucherType type;
    const char* name;
    const char* code;
    const char* longLabel;
    const char* shortLabel;
    bool itemBased;
    bool party;
    bool account;
};

// In index order: the walk of fromString depends on it.
constexpr TypeTexts kTypes[] = {
    {VoucherType::receipt, "receipt", "RV", "Receipt Voucher", "Receipt", false, true, true},
    {VoucherType::payment, "payment", "PV", "Payment Voucher", "Payment", false, true, true},
    {VoucherType::journal, "journal", "JV", "Journal Voucher", "Journal", false, false, false},
    {VoucherType::contra, "contra", "CV", "Contra Voucher", "Contra", false, false, true},
    {VoucherType::sales, "sales", "SV", "Sales Voucher", "Sales", true, true, true},
    {VoucherType::purchase, "purchase", "PurchV", "Purchase Voucher", "Purchase", true, true, true},
    {VoucherType::salesReturn, "salesReturn", "SRV", "Sales Return Voucher", "Sales Return", true, true, false},
    {VoucherType::purchaseReturn, "purchaseReturn", "PRV", "Purchase Return Voucher", "Purchase Return", true, true, false},
    {VoucherType::expense, "expense", "EV", "Expense Voucher", "Expense", false, false, true},
    {VoucherType::income, "income", "IV", "Income Voucher", "Income", false, false, true},
    {VoucherType::advance, "advance", "ADV", "Advance Voucher", "Advance", false, true, true},
    {VoucherType::openingBalance, "openingBalance", "OBV", "Opening Balance Voucher", "Opening Bal", false, true, false},
    {VoucherType::stockAdjustment, "stockAdjustment", "SAV", "Stock Adjustment Voucher", "Stock Adj", true, false, false},
    {VoucherType::debitNote, "debitNote", "DN", "Debit Note", "Debit Note", false, true, false},
    {VoucherType::creditNote, "creditNote", "CN", "Credit Note", "Credit Note", false, true, false},
    {VoucherType::payroll, "payroll", "PAYV", "Payroll Voucher", "Payroll", false, false, true},
};

const TypeTexts& texts(VoucherType type)
{
    return kTypes[static_cast<int>(type)];
}

} // namespace

const QList<VoucherType>& all()
{
    static const QList<VoucherType> types = [] {
        QList<VoucherType> list;
        for (const TypeTexts& t : kTypes)
            list.append(t.type);
        return list;
    }();
    return types;
}

QString name(VoucherType type) { return QString::fromLatin1(texts(type).name); }
QString code(VoucherType type) { return QString::fromLatin1(texts(type).code); }
QString longLabel(VoucherType type) { return QString::fromLatin1(texts(type).longLabel); }
QString shortLabel(VoucherType type) { return QString::fromLatin1(texts(type).shortLabel); }
QString badgeLabel(VoucherType type) { return shortLabel(type) + QStringLiteral(" (") + code(type) + QLatin1Char(')'); }
QString displayText(VoucherType type) { return QStringLiteral("VoucherType.") + name(type); }

bool isItemBased(VoucherType type) { return texts(type).itemBased; }
bool isPartyApplicable(VoucherType type) { return texts(type).party; }
bool isAccountApplicable(VoucherType type) { return texts(type).account; }

VoucherType fromString(const QString& text)
{
    for (const TypeTexts& t : kTypes) {
        if (text.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0 || text.compare(QLatin1String(t.code), Qt::CaseInsensitive) == 0)
            return t.type;
    }
    return VoucherType::receipt;
}

} // namespace tv::voucher_type
