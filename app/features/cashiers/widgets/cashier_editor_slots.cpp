/*
 * Holds the fixed table of shift presets and converts slot times between text and QTime, replacing
 * unreadable parts and clamping numbers instead of failing.
 */
#include "cashier_editor_slots.h"

#include <algorithm>

namespace tv {

namespace slots_parts {

constexpr CashierSlotPreset kPresets[] = {
    {u"Morning Shift", "08:00", "14:00"},   {u"Afternoon Shift", "14:00", "20:00"}, {u"Evening Shift", "16:00", "23:59"},
    {u"Night Shift", "22:00", "06:00"},     {u"Full Day", "08:00", "22:00"},
};

int partOr(const QString& part, int fallback)
{
    bool ok = false;
    const int value = part.toInt(&ok);
    return ok ? value : fallback;
}

} // namespace slots_parts

using namespace slots_parts;

std::span<const CashierSlotPreset> cashierSlotPresets()
{
    // The span views a static array, so it stays valid for the whole run.
    return kPresets;
}

QTime parseSlotTime(const QString& text)
{
    const QStringList parts = text.split(u':');
    int hour = 8;
    int minute = 0;
    if (parts.size() == 2) {
        hour = partOr(parts[0], 8);
        minute = partOr(parts[1], 0);
    }
    // Clamping keeps the result a valid time: "9:75" becomes 09:59, and "x:30" becomes 08:30
    // because only the unreadable part falls back.
    return QTime(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59));
}

QString formatSlotTime(QTime time)
{
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QChar(u'0')).arg(time.minute(), 2, 10, QChar(u'0'));
}

} // namespace tv
