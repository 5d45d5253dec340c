#include "features/printer/services/receipt_document_data.h"

#include "features/pos/models/invoice_kinds.h"

namespace tv {

namespace {
bool isTaxAuthorityMode(const QString& invoiceMode)
{
    return invoiceMode.trimmed() == QLatin1String("fbr");
}
} // namespace

double ReceiptDocumentData::totalUnitsQty() const
{
    double total = 0;
    for (const ReceiptLineItem& item : items)
        total += item.quantity;
    return total;
}

bool ReceiptDocumentData::isFiscal() const
{
    return isFiscalBill(invoiceMode.value_or(QString()), fbrStatus, fbrInvoiceNumber);
}

bool ReceiptDocumentData::isSandboxTest() const
{
    return isTaxAuthorityMode(invoiceMode.value_or(QString())) && fbrStatus.value_or(QString()).trimmed() == kFbrStatusSandboxAccepted;
}

bool ReceiptDocumentData::takesSlipQr() const
{
    return !isTaxAuthorityMode(invoiceMode.value_or(QString())) || isSandboxTest();
}

bool isFiscalBill(const QString& invoiceMode, const std::optional<QString>& fbrStatus,
                  const std::optional<QString>& fbrInvoiceNumber)
{
    if (!isTaxAuthorityMode(invoiceMode) || !fbrStatus || fbrStatus->trimmed() != kFbrStatusAccepted)
        return false;
    const QString number = fbrInvoiceNumber.value_or(QString()).trimmed();
    return !number.isEmpty() && number.compare(QLatin1String("Not Available"), Qt::CaseInsensitive) != 0;
}

QString ReceiptDocumentData::unreportedFbrLabel() const
{
    if (isSandboxTest())
        return QStringLiteral("SANDBOX — not a tax invoice");
    const QString status = fbrStatus.value_or(QString()).trimmed();
    if (status == kFbrStatusToCheck)
        return QStringLiteral("FBR: to be checked");
    const bool refused = status == kFbrStatusRejected || status == kFbrStatusPendingAuth || status == kFbrStatusAccepted;
    return refused ? QStringLiteral("FBR: not accepted") : QStringLiteral("FBR: pending upload");
}

} // namespace tv
