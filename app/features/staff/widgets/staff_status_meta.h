#pragma once
// How an attendance mark is shown: its letter, label, colour and icon, the same in the member's
// calendar, the staff book's grid and the chips.
#include "core/widgets/icons.h"

#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

namespace tv {

struct StaffStatusMeta {
    // "present", "absent", "half" or "leave"; none for an unmarked day.
    std::optional<QString> status;
    QString letter;
    // English; shown through translate().
    QString label;
    QColor color;
    IconKind icon;

    // Any code the payroll calculator reads ("p", " HALF_DAY ", …); anything else is unmarked.
    static StaffStatusMeta fromStatus(const std::optional<QString>& code, bool dark);
};

} // namespace tv
