#pragma once
// The permission levels as the device sheets name them, the role text sent with a level picked
// from a list, and the role chips of the pairing QR.
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

struct DeviceLevelOption {
    int level;
    QString title;
};

struct PairingRoleChip {
    QString label;
    QString role;
    int level;
};

class DeviceLevels {
public:
    static constexpr int kCashierLevel = 5;

    // "Cashier (Bill Screen Only)" … "View only"; "No Access" outside 1 to 5.
    static QString title(int level);
    // What a level picked from a list is sent with: 5 cashier, 4 manager, 3 editor, 2 staff,
    // anything else viewer.
    static QString roleOf(int level);
    // The five level rows, highest first.
    static const QList<DeviceLevelOption>& options();
    // The QR generator's chips, in the order they are shown; the first is the initial choice.
    static const QList<PairingRoleChip>& qrRoleChips();
};

} // namespace tv
