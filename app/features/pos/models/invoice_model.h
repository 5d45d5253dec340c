#pragma once
// A saved sales bill: its header and its lines, read from and written to `invoices` rows. The
// derived totals are the rules by which every view, receipt and report turns a bill into figures.
#include "invoice_item_model.h"
#include "invoice_kinds.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct InvoiceModel {
    QString id{};
    QString businessId{};
    std::optional<QString> customerId{};
    QString invoiceNumber{};
    Money totalAmount{};
    Money discount{};
    Money taxAmount{};
    Money paidAmount{};
    std::optional<Money> receivedAmount{};
    std::optional<Money> changeAmount{};
    Money otherCharges{};
    PaymentMethod paymentMethod = PaymentMethod::cash;
    // The stored text of a method this build does not know ("Mobile Wallet"): the method then
    // reads as cash for the figures, and the text is written back as it was. Empty otherwise.
    QString unknownPaymentMethod{};
    std::optional<QString> bankName{};
    std::optional<QString> referenceNo{};
    std::optional<QString> partyName{};
    std::optional<QString> partyPhone{};
    std::optional<QString> notes{};
    PriceTier priceTier = PriceTier::retail;
    std::optional<QString> cashierName{};
    std::optional<QString> cashierSlot{};
    std::optional<QString> shiftId{};
    std::optional<QString> returnedFromInvoiceId{};
    InvoiceStatus status = InvoiceStatus::paid;
    std::optional<QDateTime> dueDate{};
    std::optional<QString> signatureUrl{};
    InvoiceMode invoiceMode = InvoiceMode::normal;
    std::optional<QString> fbrInvoiceNumber{};
    std::optional<QString> fbrStatus{};
    std::optional<QString> fbrQrCode{};
    std::optional<QString> fbrPosId{};
    // The counter that reported the bill to the tax authority: the name the shop gave its device,
    // and the device row's id. None while the bill waits for its answer.
    std::optional<QString> fbrReportedBy{};
    std::optional<QString> fbrReportedByDevice{};
    QDateTime createdAt = QDateTime::currentDateTime();
    // None when the row carried no joined lines.
    std::optional<QList<InvoiceItemModel>> items{};

    // Lines joined under "invoice_items" are read too, in sort order when any line has one.
    // A value of the wrong kind fails the read (none, the offending key in *error); a date that
    // does not parse does not. Amounts round half away from zero to the paisa; the closed sets
    // read an unknown text as their default (see invoice_kinds.h).
    static std::optional<InvoiceModel> fromJson(const QJsonObject& row, QString* error = nullptr);
    // The `invoices` row, without lines.
    QJsonObject toJson() const;

    // The method as stored: the known method's text, or the unknown one kept as it was.
    QString paymentMethodText() const { return unknownPaymentMethod.isEmpty() ? toText(paymentMethod) : unknownPaymentMethod; }

    // The lines' charged amounts (their stored totals) added up exactly, as the bill prints them.
    Money computedSubtotal() const;
    Money computedReturnedTotal() const;
    // The bill's amount after returns.
    Money effectiveNetTotal() const;
    Money effectiveReceivedAmount() const;
    Money effectiveChangeAmount() const;
    double totalUnitsQty() const;
    int totalItemsCount() const;

    // The tax authority has answered the bill (accepted, refused, ...): it no longer waits.
    bool hasFbrAnswer() const;
    // The name of the counter that reported an answered bill; empty while it waits or names none.
    QString fbrReporterName() const;
    // Names this counter as the reporter of an answered bill; a waiting bill names no one.
    void nameFbrReporter(const QString& deviceName, const QString& deviceId);

    bool operator==(const InvoiceModel&) const = default;

private:
    const QList<InvoiceItemModel>& lines() const;
};

} // namespace tv
