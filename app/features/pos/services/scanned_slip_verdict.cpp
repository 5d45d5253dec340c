#include "scanned_slip_verdict.h"

namespace tv {

ScannedSlipVerdict ScannedSlipVerdict::of(const QString& activeBusinessId, const std::optional<InvoiceModel>& bill,
                                          const std::optional<ReceiptQrParseResult>& token, const QString& scanned)
{
    ScannedSlipVerdict v;
    v.slipNumber = bill ? bill->invoiceNumber : token ? token->invoiceNumber : scanned;
    v.altered = token && token->isStructured && !token->isSignatureValid;
    v.genuine = token && token->isStructured && token->isSignatureValid;
    const QString shop = token && token->shopId ? token->shopId->trimmed() : QString();
    v.shopId = shop;
    // A slip naming a real shop is this shop's only when that shop is the active business: with
    // no active business nothing vouches for it.
    v.sameShop = shop.isEmpty() || shop == ReceiptQrHelper::kDefaultShop || (!activeBusinessId.isEmpty() && shop == activeBusinessId);

    if (v.altered)
        v.kind = Kind::altered;
    else if (v.genuine)
        v.kind = v.sameShop ? Kind::genuineSameShop : Kind::genuineOtherShop;
    else if (!bill)
        v.kind = Kind::tokenOnly;
    else
        v.kind = Kind::billMatched;

    // A bill of the same number in this bill book is not the other shop's bill.
    const bool ownBill = bill && v.sameShop && (activeBusinessId.isEmpty() || bill->businessId.isEmpty() || bill->businessId == activeBusinessId);
    v.mayOpen = ownBill;
    // Anyone can print a bill number or its barcode: only the signed check vouches for the slip.
    v.mayReturn = ownBill && v.genuine;
    v.mayConfirm = ownBill && !v.genuine && !v.altered;
    return v;
}

} // namespace tv
