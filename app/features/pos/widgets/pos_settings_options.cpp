/*
 * Holds fixed tables that tie each option's texts and widget name to the PosSettingsModel member
 * it stands for, and hands them out as spans. Table order is the order a caller walks them in. The
 * tables have static storage, so the spans and the pointers inside them stay valid for the whole
 * run.
 */
#include "pos_settings_options.h"

namespace tv::pos_settings_options {

namespace {

// The first text is translated for display; the second is the untranslated code that the drop-down
// keeps as item data.
constexpr PosSettingsChoice kPosSettingsLayouts[] = {
    {"Modern Cards Grid", "modern"},
    {"Classic Fast Compact List", "classic"},
};

constexpr PosSettingsChoice kPosSettingsPapers[] = {
    {"Thermal 80mm Receipt Roll", "80mm"},
    {"Thermal 58mm Narrow Roll", "58mm"},
    {"Full A4 Invoice Sheet", "a4"},
    {"Half A5 Voucher Sheet", "a5"},
};

// Each span takes its length from the array named here, so a new choice needs no count changed,
// but the choice tables must be defined above this one.
const PosSettingsDropDown kPosSettingsTerminalDropDowns[] = {
    {"POS Terminal Layout Mode", "posSettingsLayoutMode", &PosSettingsModel::defaultTheme, kPosSettingsLayouts},
    {"Default Receipt Paper Size", "posSettingsPaperSize", &PosSettingsModel::defaultPaperSize, kPosSettingsPapers},
};

// A pointer to member lets one piece of code read or write any of these fields as model.*field.
// The object name is also the stem of the row's other names, as in "posSettingsBeepRow", so it
// should be unique. Where the subtitle is nullptr, no subtitle label is built.
constexpr PosSettingsSwitch kPosSettingsTerminalSwitches[] = {
    {"Auto-Focus Barcode / Search Box", "Keep cursor locked for USB/Bluetooth barcode guns", "posSettingsAutoFocus",
     &PosSettingsModel::autoFocusSearch},
    {"Scanner Beep & Haptic Click", nullptr, "posSettingsBeep", &PosSettingsModel::enableSoundBeep},
    {"Retail / Wholesale Price Tier Toggle", nullptr, "posSettingsWholesale", &PosSettingsModel::enableWholesaleToggle},
    {"Allow Overselling / Negative Stock", nullptr, "posSettingsNegativeStock", &PosSettingsModel::allowNegativeStock},
    {"Show Weight / Scale Calculator Button", nullptr, "posSettingsWeightCalculator", &PosSettingsModel::showWeightCalculator},
    {"Show Cash Register / Shift Button", nullptr, "posSettingsCashRegister", &PosSettingsModel::showCashRegister},
    {"Show Alternative / Urdu Item Names", nullptr, "posSettingsUrduNames", &PosSettingsModel::showUrduNames},
};

// A single entry, kept as a table so that callers can walk it like the others.
constexpr PosSettingsSwitch kPosSettingsTaxSwitches[] = {
    {"Round Grand Total to Nearest Integer", nullptr, "posSettingsRounding", &PosSettingsModel::enableRounding},
};

constexpr PosSettingsSwitch kPosSettingsReceiptSwitches[] = {
    {"Show Business Logo on Receipt", nullptr, "posSettingsReceiptLogo", &PosSettingsModel::showLogoOnReceipt},
    {"Show Customer Details", nullptr, "posSettingsReceiptCustomer", &PosSettingsModel::showCustomerOnReceipt},
    {"Show Discount Row", nullptr, "posSettingsReceiptDiscount", &PosSettingsModel::showDiscountOnReceipt},
    {"Show Tax Row", nullptr, "posSettingsReceiptTax", &PosSettingsModel::showTaxOnReceipt},
    {"Show Cashier Name & Price Tier", nullptr, "posSettingsReceiptCashier", &PosSettingsModel::showCashierOnReceipt},
    {"Print Scannable Invoice Barcode", nullptr, "posSettingsReceiptBarcode", &PosSettingsModel::showBarcodeOnReceipt},
};

} // namespace

std::span<const PosSettingsDropDown> terminalDropDowns()
{
    return kPosSettingsTerminalDropDowns;
}

std::span<const PosSettingsSwitch> terminalSwitches()
{
    return kPosSettingsTerminalSwitches;
}

std::span<const PosSettingsSwitch> taxSwitches()
{
    return kPosSettingsTaxSwitches;
}

std::span<const PosSettingsSwitch> receiptSwitches()
{
    return kPosSettingsReceiptSwitches;
}

} // namespace tv::pos_settings_options
