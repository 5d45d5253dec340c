#pragma once
// The options of the POS settings screen that are saved as they change, in the order shown:
// each switch and drop-down with its texts and the record field it writes.
#include "features/pos/models/pos_settings_model.h"

#include <span>

namespace tv {

struct PosSettingsSwitch {
    const char* title;
    const char* subtitle; // nullptr: none
    const char* objectName;
    bool PosSettingsModel::*field;
};

struct PosSettingsChoice {
    const char* label;
    const char* code;
};

struct PosSettingsDropDown {
    const char* label;
    const char* objectName;
    QString PosSettingsModel::*field;
    std::span<const PosSettingsChoice> choices;
};

namespace pos_settings_options {

// "Terminal Behaviour & Scanner Focus": the two drop-downs, then its switches.
std::span<const PosSettingsDropDown> terminalDropDowns();
std::span<const PosSettingsSwitch> terminalSwitches();
// "Tax, Rounding & Quick Cash Buttons": the switch under its two fields.
std::span<const PosSettingsSwitch> taxSwitches();
// "Receipt Print Customization": the switches above its two notes.
std::span<const PosSettingsSwitch> receiptSwitches();

} // namespace pos_settings_options

} // namespace tv
