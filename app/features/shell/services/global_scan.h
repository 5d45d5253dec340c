#pragma once
// What a code scanned on a framed page comes to: a product goes into the POS cart (whatever else
// the code might name), else a slip or bill number of this PC's bills, else nothing known.
#include "features/printer/services/receipt_qr_helper.h"
#include "features/shell/services/scan_catalog.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace tv {

struct GlobalScanOutcome {
    // notAdded: the product was found but the basket could not take it.
    enum class Kind { ignored, productAdded, notAdded, slip, notFound };
    Kind kind = Kind::ignored;
    QString code{};
    double quantity = 1;
    std::optional<ScannedProduct> product{};
    std::optional<InvoiceModel> invoice{};
    std::optional<ReceiptQrParseResult> token{};
    // notAdded: why the basket refused it (the stock limit), or empty.
    QString refusal{};
};

// stillShown is asked after the product load: a page closed meanwhile drops the scan.
QCoro::Task<GlobalScanOutcome> resolveGlobalScan(ScanCatalog& catalog, QString raw, std::function<bool()> stillShown);

} // namespace tv
