#include "voucher_entry_state.h"

#include "features/vouchers/models/voucher_amount_text.h"

namespace tv {

namespace {

QString textOr(const std::optional<QString>& text, const QString& fallback)
{
    return text && !text->isEmpty() ? *text : fallback;
}

} // namespace

const QList<VoucherEntryState::Method>& VoucherEntryState::methods()
{
    static const QList<Method> all{
        {QStringLiteral("cash"), QStringLiteral("Cash")},
        {QStringLiteral("bank_transfer"), QStringLiteral("Bank Transfer")},
        {QStringLiteral("cheque"), QStringLiteral("Cheque")},
        {QStringLiteral("online"), QStringLiteral("Online / App")},
        {QStringLiteral("credit"), QStringLiteral("Credit / Udhar")},
    };
    return all;
}

VoucherEntryState::VoucherEntryState(std::optional<VoucherType> initialType, std::optional<VoucherModel> initialVoucher, QDateTime now)
    : m_initial(std::move(initialVoucher))
{
    type = initialType.value_or(VoucherType::receipt);
    voucherDate = now;
    if (!m_initial)
        return;
    const VoucherModel& v = *m_initial;
    type = v.voucherType;
    if (v.voucherDate.isValid())
        voucherDate = v.voucherDate;
    voucherNumber = v.voucherNumber;
    // A copy starts as a new voucher, whatever became of the one it was made from.
    status = isNewVoucher() || v.status.isEmpty() ? VoucherModel::kApproved : v.status;
    partyId = v.partyId;
    partyName = v.partyName;
    partyPhone = v.partyPhone;
    partyType = textOr(v.partyType, kCustomer);
    accountId = v.accountId;
    accountName = textOr(v.accountName, kCashInHand);
    paymentMethod = v.paymentMethod.isEmpty() ? kCash : v.paymentMethod;
    amountText = voucherAmountDigits(v.totalAmount);
    paidText = voucherAmountDigits(v.paidAmount);
    referenceText = v.referenceNo.value_or(QString());
    narrationText = v.narration.value_or(QString());
    items = v.items;
    entries = v.entries;
    attachment = v.attachmentUrl;
}

VoucherFormTotals VoucherEntryState::totals() const
{
    return voucherFormTotals({.type = type, .items = items, .entries = entries, .amount = amountFromText(amountText), .paidTyped = amountFromText(paidText)});
}

std::optional<QString> VoucherEntryState::refusal() const
{
    if (type != VoucherType::stockAdjustment && !totals().total.isPositive())
        return kNoTotal;
    return std::nullopt;
}

void VoucherEntryState::chooseMethod(const QString& value)
{
    paymentMethod = value.isEmpty() ? kCash : value;
    if (paymentMethod == kCash)
        chooseAccount(std::nullopt, {});
}

void VoucherEntryState::chooseAccount(const std::optional<QString>& id, const QString& bankName)
{
    accountId = id;
    accountName = id ? (bankName.isEmpty() ? QStringLiteral("Bank") : bankName) : kCashInHand;
}

void VoucherEntryState::chooseParty(const QString& id, const QString& name, const QString& phone, const QString& type)
{
    partyId = id;
    partyName = name;
    partyPhone = phone;
    partyType = type.isEmpty() ? kCustomer : type;
}

VoucherModel VoucherEntryState::built(const QDateTime& now) const
{
    const VoucherFormTotals t = totals();
    VoucherModel v;
    v.id = m_initial ? m_initial->id : QString();
    v.businessId = businessId;
    v.voucherNumber = voucherNumber;
    v.voucherType = type;
    v.voucherDate = voucherDate;
    v.partyType = partyType;
    v.partyId = partyId;
    v.partyName = partyName;
    v.partyPhone = partyPhone;
    v.accountId = accountId;
    v.accountName = accountName;
    v.paymentMethod = paymentMethod;
    v.referenceNo = referenceText.trimmed();
    v.narration = narrationText.trimmed();
    v.subtotal = t.subtotal;
    v.discount = t.discount;
    v.taxAmount = t.tax;
    v.totalAmount = t.total;
    // Paid above the total settles the total; the rest went back as change.
    v.paidAmount = t.paid;
    v.remainingBalance = t.remaining;
    v.createdAt = m_initial && m_initial->createdAt.isValid() ? m_initial->createdAt : now;
    // An edit keeps who made the voucher; a copy is made by whoever saves it.
    if (m_initial && !isNewVoucher())
        v.createdBy = m_initial->createdBy;
    v.items = items;
    v.entries = entries;
    // An edited draft stays tied to what it books; a copy is a voucher of its own.
    if (m_initial && !isNewVoucher()) {
        v.isPos = m_initial->isPos;
        v.invoiceId = m_initial->invoiceId;
        v.entryId = m_initial->entryId;
        v.updatedAt = m_initial->updatedAt;
    }
    return v;
}

VoucherModel VoucherEntryState::toSave(bool post, const QDateTime& now) const
{
    VoucherModel v = built(now);
    v.status = post ? VoucherModel::kApproved : VoucherModel::kDraft;
    v.attachmentUrl = attachment;
    return v;
}

VoucherModel VoucherEntryState::toPreview(const QDateTime& now) const
{
    VoucherModel v = built(now);
    if (v.id.isEmpty())
        v.id = QStringLiteral("temp_id");
    v.status = status;
    v.createdAt = now;
    return v;
}

} // namespace tv
