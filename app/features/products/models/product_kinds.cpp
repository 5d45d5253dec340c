/*
 * Pairs each enum value with its stored text in one table per set, and uses that table for both
 * directions, so reading and writing can't drift apart. A new enum value needs a row in its table
 * too, or it has no text to be stored as. The defaults passed here for item type, tax type and
 * symbology are also named in product_model.cpp, which compares against them when it writes back a
 * kept unknown text, so both places must change together.
 */
#include "product_kinds.h"

#include "core/utils/json_row_reader.h"

namespace tv {

namespace {

constexpr StoredText<ItemType> kItemTypes[] = {
    {ItemType::standard, "standard"}, {ItemType::variation, "variation"}, {ItemType::combo, "combo"},
    {ItemType::medicine, "medicine"}, {ItemType::imei, "imei"},           {ItemType::serial, "serial"},
    {ItemType::service, "service"},
};
constexpr StoredText<UnitType> kUnitTypes[] = {{UnitType::single, "single"}, {UnitType::dual, "dual"}};
constexpr StoredText<TaxType> kTaxTypes[] = {
    {TaxType::exclusive, "exclusive"}, {TaxType::inclusive, "inclusive"}, {TaxType::none, "none"}};
constexpr StoredText<BarcodeSymbology> kSymbologies[] = {
    {BarcodeSymbology::code128, "CODE128"}, {BarcodeSymbology::ean13, "EAN13"}, {BarcodeSymbology::ean8, "EAN8"},
    {BarcodeSymbology::code39, "CODE39"},   {BarcodeSymbology::upca, "UPCA"},   {BarcodeSymbology::qr, "QR"},
};

} // namespace

ItemType itemTypeFromText(const QString& text) { return fromStoredText(kItemTypes, text, ItemType::standard); }
QString toText(ItemType type) { return toStoredText(kItemTypes, type); }
UnitType unitTypeFromText(const QString& text) { return fromStoredText(kUnitTypes, text, UnitType::single); }
QString toText(UnitType type) { return toStoredText(kUnitTypes, type); }
TaxType taxTypeFromText(const QString& text) { return fromStoredText(kTaxTypes, text, TaxType::exclusive); }
QString toText(TaxType type) { return toStoredText(kTaxTypes, type); }
BarcodeSymbology barcodeSymbologyFromText(const QString& text)
{
    return fromStoredText(kSymbologies, text, BarcodeSymbology::code128);
}
QString toText(BarcodeSymbology symbology) { return toStoredText(kSymbologies, symbology); }

} // namespace tv
