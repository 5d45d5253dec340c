#pragma once
// What one scan at the billing counter comes to, decided without widgets: a product line to add
// (or refused for want of stock), a receipt slip or bill number to offer, or nothing known.
#include "features/pos/models/invoice_model.h"
#include "features/printer/services/receipt_qr_helper.h"
#include "features/products/services/scan_resolution.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace tv {

struct CartState;
struct PosSettingsModel;

struct CounterScanDecision {
    enum class Kind { ignored, addProduct, stockLimit, slip, notFound };
    Kind kind = Kind::ignored;
    QString code{};
    double quantity = 1;
    // The product (and variation) of addProduct and stockLimit.
    std::optional<ScanMatch> match{};
    // stockLimit: what the product still has, its fraction cut off.
    double stockLeft = 0;
    // slip: the parsed token and the bill of the local bill book, each or both.
    std::optional<ReceiptQrParseResult> token{};
    std::optional<InvoiceModel> bill{};
};

// Resolves a code to a product of the catalogue (the product store's resolveScannedCode).
using CounterProductResolver = std::function<std::optional<ScanMatch>(const QString& code)>;

// The counter's view of the world for one scan.
struct CounterScanContext {
    CounterProductResolver resolve;
    const CartState& cart;
    const PosSettingsModel& settings;
    const QList<InvoiceModel>& bills;
};

// Whether a scan of q more of the product would sell beyond its stock: never for a service or
// with negative stock allowed; otherwise a stock of 0 or below allows nothing more.
bool exceedsStock(const ProductModel& product, double basketQuantity, double quantity, bool allowNegativeStock);
// The same rule for a stock figure of its own (a variation's).
bool exceedsStock(double stock, bool isService, double basketQuantity, double quantity, bool allowNegativeStock);

// A scanned or submitted payload, "3*CODE" billing three.
CounterScanDecision decideCounterScan(const QString& payload, const CounterScanContext& context);

// A slip token, a quantity-prefixed code ("3*…") or a run of 5 or more digits; a 4-digit number
// is taken for a product filter, not a barcode.
bool looksLikeBarcodeOrSlipToken(const QString& text);

// Enter in the search field: whether the text goes to the scan handling (true) or stays as the
// product filter (false: it names no product or bill and looks like no code).
bool counterSearchSubmitsAsScan(const QString& text, const CounterScanContext& context);

// "Stock limit reached for <name> (<stock left, fraction cut off> left)", in the screen's language.
QString stockLimitText(const ProductModel& product);
// The same for a stock of its own (a variation's): the name and what is left of it.
QString stockLimitText(const QString& name, double left);

// A scanned quantity as the counter prints it: whole without decimals, else the shortest
// decimal text ("1.5").
QString scanQuantityText(double quantity);

} // namespace tv
