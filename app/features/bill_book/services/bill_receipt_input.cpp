#include "bill_receipt_input.h"

namespace tv {

QCoro::Task<ReceiptShop> ReceiptShop::current() { co_return ReceiptShop{}; }
QString receiptStoreName(const ReceiptShop& shop) { return shop.name; }
ReceiptDocumentData receiptOfPreview(const BillPreviewInput&, const BillPreviewState&, const BillPreviewFigures&, const QString&,
                                     const QString&, const BillCashier&, const ReceiptShop&)
{
    return {};
}
ReceiptDocumentData receiptOfStoredBill(const InvoiceModel&, const CustomerModel&, const QString&, const ReceiptShop&) { return {}; }
QString billPdfFileName(const QString& billNo) { return QStringLiteral("Bill_") + billNo + QStringLiteral(".pdf"); }

} // namespace tv
