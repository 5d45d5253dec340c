/*
 * Turns permission levels into wording and role text with plain switches, and serves two fixed
 * lists built on first use. options() takes its rows from title(), so a list row and a standalone
 * title read alike, while the QR chips spell out labels and roles of their own. Nothing is
 * translated here; a caller that wants the chosen language passes the text through translate().
 */
#include "features/devices/models/device_levels.h"

namespace tv {

QString DeviceLevels::title(int level)
{
    switch (level) {
    case 5: return QStringLiteral("Cashier (Bill Screen Only)");
    case 4: return QStringLiteral("View, Add, Edit & Delete");
    case 3: return QStringLiteral("View, Add & Edit");
    case 2: return QStringLiteral("View & Add");
    case 1: return QStringLiteral("View only");
    default: return QStringLiteral("No Access");
    }
}

QString DeviceLevels::roleOf(int level)
{
    // Level 1 has no case and shares the default with 0 and out-of-range numbers.
    switch (level) {
    case 5: return QStringLiteral("cashier");
    case 4: return QStringLiteral("manager");
    case 3: return QStringLiteral("editor");
    case 2: return QStringLiteral("staff");
    default: return QStringLiteral("viewer");
    }
}

const QList<DeviceLevelOption>& DeviceLevels::options()
{
    // Built once, so the returned reference stays valid between calls.
    static const QList<DeviceLevelOption> list = [] {
        QList<DeviceLevelOption> out;
        for (int level = 5; level >= 1; --level)
            out.append({level, title(level)});
        return out;
    }();
    return list;
}

const QList<PairingRoleChip>& DeviceLevels::qrRoleChips()
{
    // The chips carry roles of their own: "manager" here goes with level 3.
    static const QList<PairingRoleChip> chips{
        {QStringLiteral("Cashier (POS Only)"), QStringLiteral("cashier"), 5},
        {QStringLiteral("Staff (View & Add)"), QStringLiteral("staff"), 2},
        {QStringLiteral("Manager (Edit)"), QStringLiteral("manager"), 3},
        {QStringLiteral("Viewer"), QStringLiteral("viewer"), 1},
    };
    return chips;
}

} // namespace tv
