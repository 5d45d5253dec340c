/*
 * Reads a saved bill with its joined lines, writes its header back, and derives the figures shown
 * for it. Reading takes the lines first, then the header columns, then turns texts into enums and
 * dates once the reader has reported success. The derived amounts build on each other: the change
 * needs the received amount and the net total, and the net total needs the subtotal and the
 * returned total. They are worked out anew on each call from the stored fields, so editing a field
 * or a line needs no refresh.
 */
#include "invoice_model.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

#include <QtCore/QJsonArray>

#include <algorithm>

namespace tv {

namespace {

// Returns false only for a malformed value. Success with out left unset means the row carried no
// lines, which differs from an empty array, stored as an empty list.
bool readLines(const QJsonValue& value, std::optional<QList<InvoiceItemModel>>& out, QString* error)
{
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isArray()) {
        if (error)
            *error = QStringLiteral("invoice_items");
        return false;
    }
    QList<InvoiceItemModel> lines;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject()) {
            if (error)
                *error = QStringLiteral("invoice_items");
            return false;
        }
        // One bad line fails the whole bill, because a bill with a line dropped would show wrong
        // totals. The error then names the key inside that line.
        auto line = InvoiceItemModel::fromJson(element.toObject(), error);
        if (!line)
            return false;
        lines.append(*line);
    }
    // Rows that all carry 0 have no order of their own and stay as they came. Otherwise orders 2,
    // 0, 1 become 0, 1, 2, and the stable sort keeps lines with equal orders in their incoming
    // sequence.
    const bool ordered = lines.size() >= 2 &&
                         std::any_of(lines.cbegin(), lines.cend(), [](const auto& l) { return l.sortOrder != 0; });
    if (ordered)
        std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.sortOrder < b.sortOrder; });
    // Assigned only after every line was read, so a failure leaves out untouched.
    out = std::move(lines);
    return true;
}

QJsonValue isoOrNull(const std::optional<QDateTime>& when)
{
    return when ? QJsonValue(when->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null);
}

} // namespace

std::optional<InvoiceModel> InvoiceModel::fromJson(const QJsonObject& row, QString* error)
{
    InvoiceModel bill;
    // Lines come before the header, so when both hold a bad value the error names the one in the
    // lines.
    if (!readLines(row.value(QStringLiteral("invoice_items")), bill.items, error))
        return std::nullopt;

    JsonRowReader read(row);
    read.anyText("id", bill.id);
    read.anyText("business_id", bill.businessId);
    read.anyText("invoice_number", bill.invoiceNumber);
    // The enums are read as text first, seeded with the spelling of their defaults, so a text the
    // reader leaves alone converts back to the default.
    QString paymentMethod = toText(bill.paymentMethod);
    QString priceTier = toText(bill.priceTier);
    QString status = toText(bill.status);
    QString invoiceMode = toText(bill.invoiceMode);
    read.anyText("payment_method", paymentMethod);
    read.anyText("price_tier", priceTier);
    read.anyText("status", status);

    read.text("customer_id", bill.customerId);
    read.text("bank_name", bill.bankName);
    read.text("reference_no", bill.referenceNo);
    read.text("party_name", bill.partyName);
    read.text("party_phone", bill.partyPhone);
    read.text("notes", bill.notes);
    read.text("cashier_name", bill.cashierName);
    read.text("cashier_slot", bill.cashierSlot);
    read.text("shift_id", bill.shiftId);
    read.text("returned_from_invoice_id", bill.returnedFromInvoiceId);
    read.text("signature_url", bill.signatureUrl);
    read.text("invoice_mode", invoiceMode);
    read.text("fbr_invoice_number", bill.fbrInvoiceNumber);
    read.text("fbr_status", bill.fbrStatus);
    read.text("fbr_qr_code", bill.fbrQrCode);
    read.text("fbr_pos_id", bill.fbrPosId);
    read.text("fbr_reported_by", bill.fbrReportedBy);
    read.text("fbr_reported_by_device", bill.fbrReportedByDevice);

    read.money("total_amount", bill.totalAmount);
    read.money("discount", bill.discount);
    read.money("tax_amount", bill.taxAmount);
    read.money("paid_amount", bill.paidAmount);
    read.money("other_charges", bill.otherCharges);
    read.money("received_amount", bill.receivedAmount);
    read.money("change_amount", bill.changeAmount);
    // The verdict is taken before the dates are read, which is why a bad date cannot fail the
    // bill.
    if (!read.finish(error))
        return std::nullopt;
    bill.paymentMethod = paymentMethodFromText(paymentMethod);
    // A known method survives the round trip through the enum apart from letter case: "CASH" gives
    // cash and is not kept. "Mobile Wallet" also gives cash, but "cash" differs from it, so the
    // original text is kept for writing back. A blank text simply counts as cash.
    if (!paymentMethod.trimmed().isEmpty() && toText(bill.paymentMethod).compare(paymentMethod.trimmed(), Qt::CaseInsensitive) != 0)
        bill.unknownPaymentMethod = paymentMethod;
    bill.priceTier = priceTierFromText(priceTier);
    bill.status = invoiceStatusFromText(status);
    bill.invoiceMode = invoiceModeFromText(invoiceMode);
    bill.dueDate = read.dateTime("due_date");
    // The time of reading comes from the app's clock, like every other "now" of the records.
    bill.createdAt = read.dateTime("created_at").value_or(Clock::instance().now().toLocalTime());
    return bill;
}

QJsonObject InvoiceModel::toJson() const
{
    // The method goes through paymentMethodText() and not toText(), or saving a bill with an
    // unknown method would overwrite it with "cash". Received and change amounts stay null when
    // unset, since the effective amounts treat unset and zero change differently.
    return QJsonObject{{"id", id},
                       {"business_id", businessId},
                       {"customer_id", jsonOrNull(customerId)},
                       {"invoice_number", invoiceNumber},
                       {"total_amount", totalAmount.toDouble()},
                       {"discount", discount.toDouble()},
                       {"tax_amount", taxAmount.toDouble()},
                       {"paid_amount", paidAmount.toDouble()},
                       {"received_amount", jsonOrNull(receivedAmount)},
                       {"change_amount", jsonOrNull(changeAmount)},
                       {"bank_name", jsonOrNull(bankName)},
                       {"reference_no", jsonOrNull(referenceNo)},
                       {"party_name", jsonOrNull(partyName)},
                       {"party_phone", jsonOrNull(partyPhone)},
                       {"other_charges", otherCharges.toDouble()},
                       {"payment_method", paymentMethodText()},
                       {"notes", jsonOrNull(notes)},
                       {"price_tier", toText(priceTier)},
                       {"cashier_name", jsonOrNull(cashierName)},
                       {"cashier_slot", jsonOrNull(cashierSlot)},
                       {"shift_id", jsonOrNull(shiftId)},
                       {"returned_from_invoice_id", jsonOrNull(returnedFromInvoiceId)},
                       {"status", toText(status)},
                       {"due_date", isoOrNull(dueDate)},
                       {"signature_url", jsonOrNull(signatureUrl)},
                       {"invoice_mode", toText(invoiceMode)},
                       {"fbr_invoice_number", jsonOrNull(fbrInvoiceNumber)},
                       {"fbr_status", jsonOrNull(fbrStatus)},
                       {"fbr_qr_code", jsonOrNull(fbrQrCode)},
                       {"fbr_pos_id", jsonOrNull(fbrPosId)},
                       {"fbr_reported_by", jsonOrNull(fbrReportedBy)},
                       {"fbr_reported_by_device", jsonOrNull(fbrReportedByDevice)},
                       {"created_at", createdAt.toString(Qt::ISODateWithMs)}};
}

const QList<InvoiceItemModel>& InvoiceModel::lines() const
{
    // The shared empty list lets callers loop without checking for missing lines. Otherwise the
    // reference points into this bill and lives no longer than its items.
    static const QList<InvoiceItemModel> none;
    return items ? *items : none;
}

// Returned lines are left out, not subtracted: quantities 3, 1.5 and -1 give 4.5. The unit
// multiplier plays no part.
double InvoiceModel::totalUnitsQty() const
{
    double units = 0;
    for (const auto& line : lines())
        if (line.isSold())
            units += line.quantity;
    return units;
}

// Counts lines, not pieces: quantities 3, 1.5 and -1 give 2. A result of 0 also tells the total
// methods that there are no sold lines to add up.
int InvoiceModel::totalItemsCount() const
{
    const auto& all = lines();
    return static_cast<int>(std::count_if(all.cbegin(), all.cend(), [](const auto& l) { return l.isSold(); }));
}

bool InvoiceModel::hasFbrAnswer() const
{
    // Anything but a blank or "pending_upload" counts as an answer, so a status this build does
    // not know does too. The comparison is exact in letter case.
    const QString status = fbrStatus.value_or(QString()).trimmed();
    return !status.isEmpty() && status != QLatin1String("pending_upload");
}

QString InvoiceModel::fbrReporterName() const
{
    return hasFbrAnswer() ? fbrReportedBy.value_or(QString()).trimmed() : QString();
}

void InvoiceModel::nameFbrReporter(const QString& deviceName, const QString& deviceId)
{
    const auto given = [](const QString& text) { return text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text.trimmed()); };
    // Both fields are overwritten on every call, and a waiting bill has them cleared, so set
    // fbrStatus before calling this. A blank name or id is stored as none.
    fbrReportedBy = hasFbrAnswer() ? given(deviceName) : std::nullopt;
    fbrReportedByDevice = hasFbrAnswer() ? given(deviceId) : std::nullopt;
}

Money InvoiceModel::computedSubtotal() const
{
    // Without sold lines the subtotal is worked back from the header: total 1150, tax 100, charges
    // 100 and discount 50 give 1000. It never goes below zero.
    if (totalItemsCount() == 0)
        return std::max(Money{}, totalAmount - taxAmount - otherCharges + discount);
    Money sum;
    for (const auto& line : lines())
        if (line.isSold())
            sum += line.chargedAmount();
    return sum;
}

Money InvoiceModel::computedReturnedTotal() const
{
    Money sum;
    for (const auto& line : lines()) {
        if (!line.isReturned())
            continue;
        // Returned lines carry negative amounts, so the sign is dropped and callers subtract the
        // result: a line of -200 adds 200.
        sum += line.chargedAmount().abs();
    }
    return sum;
}

Money InvoiceModel::effectiveNetTotal() const
{
    // The subtotal would itself be derived from the stored total here, so that total is used as it
    // stands, even at zero.
    if (totalItemsCount() == 0)
        return totalAmount;
    const Money subtotal = computedSubtotal();
    const Money returned = computedReturnedTotal();
    // Subtotal 1000, discount 100, tax 50 and returns of 200 give 750. Returns larger than the
    // rest stop at zero.
    const Money computed = std::max(Money{}, subtotal - discount + taxAmount + otherCharges - returned);
    // A bill stored without its discount, tax or charges shows what was actually paid. Amounts
    // are exact to the paisa, so the figures must agree exactly.
    const bool totalSavedBare = returned.isZero() && totalAmount == subtotal && computed != subtotal &&
                                paidAmount.isPositive() && paidAmount == computed;
    // With subtotal 1000, discount 100, tax 50 and a stored total of 1000, the computed figure is
    // 950. If 950 was paid the result is 950; if 900 was paid nothing confirms the computed figure
    // and the stored 1000 stands.
    if (totalSavedBare)
        return computed;
    // The stored total has precedence, and the computed one steps in only when it is zero or
    // negative.
    return totalAmount.isPositive() ? totalAmount : computed;
}

Money InvoiceModel::effectiveReceivedAmount() const
{
    // A stored zero is treated like a missing amount and falls through to the paid amount.
    if (receivedAmount && receivedAmount->isPositive())
        return *receivedAmount;
    if (paidAmount.isPositive())
        return paidAmount;
    // A bill marked paid without any amount is taken as settled in full; with another status
    // nothing was received.
    if (status == InvoiceStatus::paid)
        return effectiveNetTotal();
    return {};
}

Money InvoiceModel::effectiveChangeAmount() const
{
    // Unlike the received amount, a stored zero is accepted here, as no change is a real answer.
    // Only a missing or negative value is derived.
    if (changeAmount && !changeAmount->isNegative())
        return *changeAmount;
    const Money received = effectiveReceivedAmount();
    const Money net = effectiveNetTotal();
    // Received 1000 against a net of 950 gives 50; received 900 gives zero, not a negative change.
    return received > net ? received - net : Money{};
}

} // namespace tv
