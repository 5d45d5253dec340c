/*
 * Builds a label's content in one pass and answers questions about it afterwards.
 * BarcodeLabelContent::of() settles the symbology first, because the barcode, the QR flags and the
 * digits all follow from it, and then adds the texts the settings switch on. problem() and
 * requestedName() read only the stored results, so they hold for content that of() has filled.
 */
#include "barcode_label_content.h"

#include "features/products/models/product_kinds.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <cmath>

namespace tv {

namespace {

// A blank text counts as switched off, so the caller gets nullopt instead of an empty line to
// place.
std::optional<QString> shown(bool on, const QString& text)
{
    if (!on || text.trimmed().isEmpty())
        return std::nullopt;
    return text.trimmed();
}

QString textOf(const std::optional<QString>& text)
{
    return text.value_or(QString()).trimmed();
}

// The detail elements switched on, blank ones dropped, joined as they print.
QString detailText(const BarcodeSettingsModel& s, const ProductModel& p, const QString& rackPrefix)
{
    QStringList parts;
    if (s.showCategory)
        parts << textOf(p.categoryName);
    if (s.showBrand)
        parts << textOf(p.brandName);
    if (s.showUnit)
        parts << p.saleUnit.trimmed();
    // The rack is tested before its prefix goes on: a bare "R:" is not empty and would survive the
    // removal below.
    if (s.showRack && !textOf(p.rackLocation).isEmpty())
        parts << rackPrefix + textOf(p.rackLocation);
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" • "));
}

} // namespace

QString symbologyDisplayName(CodeFormat format)
{
    switch (format) {
    case CodeFormat::code128: return QStringLiteral("Code 128");
    case CodeFormat::code39: return QStringLiteral("Code 39");
    case CodeFormat::ean13: return QStringLiteral("EAN-13");
    case CodeFormat::ean8: return QStringLiteral("EAN-8");
    case CodeFormat::upcA: return QStringLiteral("UPC-A");
    case CodeFormat::qrCode: return QStringLiteral("QR");
    }
    return QStringLiteral("Code 128");
}

QString requestedSymbology(const ProductModel& product, const BarcodeSettingsModel& settings)
{
    // A kind this build does not know is kept as it was stored; it then draws as Code 128 and
    // says so.
    const QString own = product.unknownKinds.barcodeSymbology.isEmpty() ? toText(product.barcodeSymbology)
                                                                         : product.unknownKinds.barcodeSymbology;
    // The trimmed copy serves only the test; the name is returned as stored, so code comparing it
    // has to trim and fold case itself.
    const QString name = own.trimmed();
    if (name.isEmpty() || name.toUpper() == QLatin1String("CODE128"))
        return settings.defaultSymbology;
    return own;
}

QString labelPriceText(Money price)
{
    // The test is on whole paisas, so no rounding can blur it: 15000 gives "150" and 15050 gives
    // "150.50".
    if (price.paisas() % 100 == 0)
        return QString::number(price.paisas() / 100);
    return QString::number(price.toDouble(), 'f', 2);
}

BarcodeLabelContent BarcodeLabelContent::of(const QString& businessName, const QString& currencyPrefix, const BarcodePrintQueueItem& item,
                                            const BarcodeSettingsModel& settings)
{
    BarcodeLabelContent c;
    c.businessName = shown(settings.showBusinessName, businessName);
    if (settings.showItemName)
        c.itemName = item.displayName();
    c.symbology = requestedSymbology(item.product, settings);
    const QString code = item.barcodeValue();
    c.barcode = BarcodeLabelHelper::resolveSafeBarcode(c.symbology, code);
    // Needs the resolved barcode: a QR request that fell back counts as linear from here on, so it
    // may get digits and a companion QR.
    c.qrDrawn = c.symbology.trimmed().toUpper() == QLatin1String("QR") && !c.barcode.fellBack;
    // A trial encoding with the encoder already chosen; only whether it gave an image is kept.
    c.drawable = !CodeImages::encode(c.barcode.encoder, c.barcode.data).isNull();
    c.companionQr = !c.qrDrawn && settings.labelWidthMm >= kCompanionQrFromMm;
    c.companionQrText = code;
    c.showDigits = settings.showBarcodeDigits && !c.qrDrawn;

    if (settings.showPrice) {
        // Only a truly empty prefix yields to the currency; a single space counts as set and
        // replaces it.
        const QString prefix = settings.pricePrefix.isEmpty() ? currencyPrefix : settings.pricePrefix;
        c.priceText = prefix + labelPriceText(item.labelPrice());
    }
    // Rounded to a whole number, unlike the price line: 135.50 prints as "WS:136".
    if (settings.showWholesalePrice)
        c.wholesaleText = QStringLiteral("WS:") + QString::number(std::llround(item.wholesalePrice().toDouble()));
    c.skuText = shown(settings.showItemCode, item.skuValue());

    if (const QString details = detailText(settings, item.product, QStringLiteral("R:")); !details.isEmpty())
        c.detailLine = details;
    c.previewShowsDetails = settings.showsDetails();
    c.previewDetailLine = detailText(settings, item.product, QStringLiteral("Rack:"));

    // Blank lines go before joining, so a single custom line prints without a stray separator.
    QStringList footer{textOf(settings.customLine1), textOf(settings.customLine2)};
    footer.removeAll(QString());
    if (!footer.isEmpty())
        c.footerLine = footer.join(QStringLiteral(" | "));
    return c;
}

QString BarcodeLabelContent::requestedName() const
{
    static const QHash<QString, CodeFormat> known{{QStringLiteral("EAN13"), CodeFormat::ean13}, {QStringLiteral("EAN8"), CodeFormat::ean8},
                                                 {QStringLiteral("CODE39"), CodeFormat::code39}, {QStringLiteral("UPCA"), CodeFormat::upcA},
                                                 {QStringLiteral("QR"), CodeFormat::qrCode}, {QStringLiteral("CODE128"), CodeFormat::code128}};
    // Trimmed and upper-cased to match the keys, so " ean13" is found and shown as "EAN-13".
    const QString name = symbology.trimmed().toUpper();
    if (const auto found = known.constFind(name); found != known.cend())
        return symbologyDisplayName(*found);
    return symbology.trimmed();
}

QString BarcodeLabelContent::problem() const
{
    // Tested before the fallback, since a code that fell back and still cannot be drawn is not
    // printed as Code 128.
    if (!drawable)
        return QStringLiteral("No barcode can hold this code: the label shows it as text");
    if (barcode.fellBack)
        return QStringLiteral("%1 cannot hold this code: printed as Code 128");
    return {};
}

} // namespace tv
