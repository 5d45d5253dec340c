#pragma once
// What a scanned receipt slip is worth: genuine or altered, of this shop or another, and which
// actions its bill may take. A slip's own check value vouches for what it says, never for a
// refund: only a bill of this shop's own bill book is returned or edited, straight away from a
// signed slip whose check holds, and from anything else (a bare number, the receipt's barcode,
// a link) only once the cashier has confirmed the bill it found.
#include "features/pos/models/invoice_model.h"
#include "features/printer/services/receipt_qr_helper.h"

#include <QtCore/QString>

#include <optional>

namespace tv {

struct ScannedSlipVerdict {
    enum class Kind { altered, genuineSameShop, genuineOtherShop, tokenOnly, billMatched };
    Kind kind = Kind::tokenOnly;
    QString slipNumber{};
    bool altered = false;
    bool genuine = false;
    bool sameShop = true;
    // The slip's shop id, for the other-shop verdict.
    QString shopId{};
    // The local bill may be opened (reprinted) / returned or edited from this slip / returned or
    // edited once the cashier confirms it is the bill in hand.
    bool mayOpen = false;
    bool mayReturn = false;
    bool mayConfirm = false;

    static ScannedSlipVerdict of(const QString& activeBusinessId, const std::optional<InvoiceModel>& bill,
                                 const std::optional<ReceiptQrParseResult>& token, const QString& scanned);
};

} // namespace tv
