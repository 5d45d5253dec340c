#pragma once
// The cashier editor's slot presets and its reading and writing of "HH:mm" slot times.
#include <QtCore/QString>
#include <QtCore/QTime>

#include <span>

namespace tv {

struct CashierSlotPreset {
    const char16_t* name;
    const char* start;
    const char* end;
};

// Morning, afternoon, evening, night (over midnight) and full day, in the order they are offered.
std::span<const CashierSlotPreset> cashierSlotPresets();

// The time a slot text stands for when a picker opens on it: hour and minute of "H:m" (each part an
// integer, held to 0-23 and 0-59); anything else reads as 08:00, the slot's usual start.
QTime parseSlotTime(const QString& text);
// "07:05": the form a slot time is stored in.
QString formatSlotTime(QTime time);

} // namespace tv
