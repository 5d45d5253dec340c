/*
 * Fills the gaps of loaded bills from a JSON map keyed by bill id. Each bill is copied, its empty
 * texts and amounts are filled from its entry, and the copy replaces the bill only when the
 * amounts it needed could be read. A bad amount therefore leaves no half-filled bill behind.
 */
#include "invoice_cashier_meta.h"

#include "core/services/mirror_bill_cashier.h"
#include "core/utils/notice_log.h"

namespace tv::invoice_cashier_meta {

namespace {

bool metaHas(const QJsonObject& entry, const QString& key)
{
    const QJsonValue v = entry.value(key);
    // The sale writes none as null: that fills nothing (its text form would be "null").
    return !v.isNull() && !v.isUndefined();
}

// false when the key holds something that is no amount.
bool metaAmount(const QJsonObject& entry, const QString& key, std::optional<Money>& out)
{
    // Cleared first because the caller reuses one variable for three keys; a received amount left
    // in it would otherwise turn up as change.
    out.reset();
    if (!metaHas(entry, key))
        return true;
    const QJsonValue v = entry.value(key);
    if (!v.isDouble())
        return false;
    out = Money::fromDouble(v.toDouble());
    // A number that fromDouble refuses counts as unreadable too, not as absent.
    return out.has_value();
}

} // namespace

std::optional<InvoiceModel> applied(const InvoiceModel& bill, const QJsonObject& meta, QString* error)
{
    const QJsonValue found = meta.value(bill.id);
    // A missing entry and one that is not a map are treated alike: the bill comes back unchanged.
    if (!found.isObject())
        return bill;
    const QJsonObject entry = found.toObject();
    InvoiceModel out = bill;
    mirror_bill_cashier::fillWho(entry, out.cashierName, out.cashierSlot, out.partyName);
    mirror_bill_cashier::fillText(out.bankName, entry, QStringLiteral("bankName"));
    mirror_bill_cashier::fillText(out.referenceNo, entry, QStringLiteral("referenceNo"));
    mirror_bill_cashier::fillText(out.partyPhone, entry, QStringLiteral("partyPhone"));

    const auto fail = [error](const char* key) -> std::optional<InvoiceModel> {
        if (error)
            *error = QString::fromLatin1(key);
        return std::nullopt;
    };
    // An entry is read only where the bill has a gap: a bill's own amount is never spoiled by it.
    std::optional<Money> amount;
    if (!out.receivedAmount) {
        if (!metaAmount(entry, QStringLiteral("receivedAmount"), amount))
            return fail("receivedAmount");
        out.receivedAmount = amount;
    }
    if (!out.changeAmount) {
        if (!metaAmount(entry, QStringLiteral("changeAmount"), amount))
            return fail("changeAmount");
        out.changeAmount = amount;
    }
    // This amount is not optional, so zero or less stands for the gap; an absent key then leaves
    // it as it was.
    if (out.otherCharges <= Money{}) {
        if (!metaAmount(entry, QStringLiteral("otherCharges"), amount))
            return fail("otherCharges");
        if (amount)
            out.otherCharges = *amount;
    }
    return out;
}

QList<InvoiceModel> overlay(QList<InvoiceModel> bills, const QJsonValue& meta)
{
    if (!meta.isObject())
        return bills;
    const QJsonObject entries = meta.toObject();
    for (InvoiceModel& bill : bills) {
        QString error;
        std::optional<InvoiceModel> filled = applied(bill, entries, &error);
        if (!filled) {
            notice(QStringLiteral("Invoice cashier meta not applied: "), bill.id + QStringLiteral(" (") + error + QLatin1Char(')'));
            // The bills handled so far were already replaced in the list and keep their filled
            // values.
            break;
        }
        bill = std::move(*filled);
    }
    return bills;
}

} // namespace tv::invoice_cashier_meta
