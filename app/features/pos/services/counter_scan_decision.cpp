/*
 * Sorts a scanned or typed code into a product line, a stock refusal, a slip or nothing known, and
 * formats the texts that go with it. The payload is parsed into code and quantity, the catalogue
 * is asked first, and only a code it does not know is tried as a slip or bill number. Nothing is
 * changed here: the caller passes in cart, settings and bills and acts on the returned decision.
 */
#include "counter_scan_decision.h"

#include "core/utils/parsed_barcode_scan.h"
#include "features/pos/models/pos_settings_model.h"
#include "features/pos/state/cart_state.h"
#include "l10n/translate.h"

#include <QtCore/QRegularExpression>

#include <cmath>

namespace tv {

bool exceedsStock(const ProductModel& product, double basketQuantity, double quantity, bool allowNegativeStock)
{
    return exceedsStock(product.stockOnHand(), product.isService(), basketQuantity, quantity, allowNegativeStock);
}

bool exceedsStock(double stock, bool isService, double basketQuantity, double quantity, bool allowNegativeStock)
{
    if (allowNegativeStock || isService)
        return false;
    // An empty or overdrawn stock has nothing left to sell: it limits like any other. Weights in
    // tenths add up with noise (0.1 + 0.2 is a hair over 0.3): a basket that fills the stock to
    // the last gram is within it.
    const double left = std::max(stock, 0.0);
    // The slack is 1e-9, growing with stocks above 1: stock 0.3 with 0.1 in the basket and 0.2
    // scanned is over by about 6e-17 and passes, while 0.301 in all is refused.
    return basketQuantity + quantity - left > 1e-9 * std::max(1.0, left);
}

CounterScanDecision decideCounterScan(const QString& payload, const CounterScanContext& context)
{
    const ParsedBarcodeScan scan = ParsedBarcodeScan::parse(payload);
    CounterScanDecision out;
    out.code = scan.initialBarcode;
    out.quantity = scan.quantity;
    if (out.code.isEmpty())
        return out;
    // Without a resolver the code counts as unknown to the catalogue and goes on to the slip
    // lookup.
    if (auto match = context.resolve ? context.resolve(out.code) : std::nullopt) {
        const ProductModel& product = match->product;
        // A scanned variation is limited by its own stock and its own lines in the basket.
        const std::optional<ProductVariation>& variation = match->variation;
        const double stock = variation ? variation->stockQuantity : product.stockOnHand();
        const double inBasket = variation ? context.cart.quantityForVariation(product.id, variation->id) : context.cart.quantityForProduct(product.id);
        if (exceedsStock(stock, product.isService(), inBasket, out.quantity, context.settings.allowNegativeStock)) {
            out.kind = CounterScanDecision::Kind::stockLimit;
            // For display only: 2.7 left is shown as 2 and -3 as 0, while the check above used the
            // exact figure.
            out.stockLeft = std::max(std::trunc(stock), 0.0);
        } else {
            out.kind = CounterScanDecision::Kind::addProduct;
        }
        // Moved last, because product and variation refer into match until here.
        out.match = std::move(match);
        return out;
    }
    const ReceiptQrHelper slips;
    out.token = slips.parseScannedToken(out.code);
    // Both lookups run, so a slip may carry a token without a local bill, or the reverse.
    out.bill = slips.findMatchingInvoice(out.code, context.bills);
    out.kind = out.token || out.bill ? CounterScanDecision::Kind::slip : CounterScanDecision::Kind::notFound;
    return out;
}

bool looksLikeBarcodeOrSlipToken(const QString& text)
{
    static const QRegularExpression quantityPrefix(QStringLiteral("^\\d+(\\.\\d+)?\\*"));
    static const QRegularExpression longDigits(QStringLiteral("^[0-9]{5,}$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (ReceiptQrHelper().parseScannedToken(t))
        return true;
    return quantityPrefix.match(t).hasMatch() || longDigits.match(t).hasMatch();
}

bool counterSearchSubmitsAsScan(const QString& text, const CounterScanContext& context)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QString code = ParsedBarcodeScan::parse(t).initialBarcode;
    // Asked before the shape test, so a short code the catalogue knows, such as "1234", is still
    // submitted.
    if (context.resolve && context.resolve(code))
        return true;
    if (looksLikeBarcodeOrSlipToken(code))
        return true;
    return ReceiptQrHelper().findMatchingInvoice(code, context.bills).has_value();
}

QString stockLimitText(const ProductModel& product)
{
    return stockLimitText(product.name, std::max(std::trunc(product.stockOnHand()), 0.0));
}

QString stockLimitText(const QString& name, double left)
{
    return translate(QStringLiteral("Stock limit reached for %1 (%2 left)")).arg(name, scanQuantityText(left));
}

QString scanQuantityText(double quantity)
{
    // The bound keeps the cast within qint64; larger values take the general form below.
    if (quantity == std::floor(quantity) && std::abs(quantity) < 1e15)
        return QString::number(qint64(quantity));
    return QString::number(quantity, 'g', 15);
}

} // namespace tv
