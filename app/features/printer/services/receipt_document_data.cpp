#include "features/printer/services/receipt_document_data.h"

namespace tv {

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

bool isFiscalBill(const QString& invoiceMode, const std::optional<QString>& fbrStatus,
                  const std::optional<QString>& fbrInvoiceNumber)
{
    if (invoiceMode.trimmed() != QLatin1String("fbr") || !fbrStatus || fbrStatus->trimmed() != QLatin1String("accepted"))
        return false;
    const QString number = fbrInvoiceNumber.value_or(QString()).trimmed();
    return !number.isEmpty() && number.compare(QLatin1String("Not Available"), Qt::CaseInsensitive) != 0;
}

QString ReceiptDocumentData::unreportedFbrLabel() const
{
    const QString status = fbrStatus.value_or(QString()).trimmed();
    const bool refused = status == QLatin1String("rejected") || status == QLatin1String("pending_fbr_auth")
                         || status == QLatin1String("accepted");
    return refused ? QStringLiteral("FBR: not accepted") : QStringLiteral("FBR: pending upload");
}

} // namespace tv
