/*
 * Resolves a scan in steps: parse it, look for a product, and failing that look for a slip; a
 * product that matches ends the search even when the cart refuses it.
 */
#include "global_scan.h"

#include "core/utils/parsed_barcode_scan.h"

namespace tv {

QCoro::Task<GlobalScanOutcome> resolveGlobalScan(ScanCatalog& catalog, QString raw, std::function<bool()> stillShown)
{
    const ParsedBarcodeScan scan = ParsedBarcodeScan::parse(raw);
    GlobalScanOutcome out;
    out.code = scan.initialBarcode;
    out.quantity = scan.quantity;
    // Leaving here keeps the kind at ignored, so nothing is looked up or added.
    if (out.code.isEmpty() || !stillShown())
        co_return out;
    if (!catalog.hasProducts()) {
        co_await catalog.findBusiness();
        if (!stillShown())
            co_return out;
    }
    if (auto product = catalog.resolveScannedCode(out.code)) {
        const bool added = catalog.addToCart(*product, out.quantity, &out.refusal);
        out.kind = added ? GlobalScanOutcome::Kind::productAdded : GlobalScanOutcome::Kind::notAdded;
        out.product = std::move(product);
        co_return out;
    }
    const ReceiptQrHelper slips;
    out.token = slips.parseScannedToken(out.code);
    QCoro::Task<std::optional<InvoiceModel>> finding = catalog.billForSlip(out.code);
    out.invoice = co_await finding;
    // A token that parses counts as a slip even when no bill was found for it.
    out.kind = out.invoice || out.token ? GlobalScanOutcome::Kind::slip : GlobalScanOutcome::Kind::notFound;
    co_return out;
}

} // namespace tv
