/*
 * Splits a scan into code and quantity with one pattern, falling back to the trimmed text.
 */
#include "parsed_barcode_scan.h"

#include <QtCore/QRegularExpression>

namespace tv {

ParsedBarcodeScan ParsedBarcodeScan::parse(const QString& raw)
{
    static const QRegularExpression withQuantity(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*[*xX]\\s*(\\S.*?)\\s*$"));
    const auto m = withQuantity.match(raw);
    if (m.hasMatch()) {
        const double quantity = m.captured(1).toDouble();
        // A zero quantity is not split off: "0*ABC" stays whole as the code.
        if (quantity > 0)
            return {m.captured(2), quantity};
    }
    return {raw.trimmed(), 1};
}

} // namespace tv
