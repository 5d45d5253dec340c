#pragma once
// The closed sets of a product, and the texts they are stored as. Reading is forgiving about letter
// case; an unknown or empty text reads as the set's default, so a row written by a newer build
// still reads.
#include <QtCore/QString>

namespace tv {

enum class ItemType {
    standard,  // "standard", the default
    variation, // "variation": sizes or colours with their own codes and stock
    combo,     // "combo": a bundle of other products
    medicine,  // "medicine": tracked by batch and expiry
    imei,      // "imei": tracked by IMEI
    serial,    // "serial": tracked by serial number
    service,   // "service": holds no stock
};

enum class UnitType {
    single, // "single", the default
    dual,   // "dual": bought in the purchase unit, sold in the sale unit
};

enum class TaxType {
    exclusive, // "exclusive", the default
    inclusive, // "inclusive"
    none,      // "none"
};

// The symbology a product's label barcode is printed in.
enum class BarcodeSymbology {
    code128, // "CODE128", the default
    ean13,   // "EAN13"
    ean8,    // "EAN8"
    code39,  // "CODE39"
    upca,    // "UPCA"
    qr,      // "QR"
};

ItemType itemTypeFromText(const QString& text);
QString toText(ItemType type);
UnitType unitTypeFromText(const QString& text);
QString toText(UnitType type);
TaxType taxTypeFromText(const QString& text);
QString toText(TaxType type);
BarcodeSymbology barcodeSymbologyFromText(const QString& text);
QString toText(BarcodeSymbology symbology);

} // namespace tv
