#include "features/devices/models/device_sheet_texts.h"

#include "features/devices/models/device_levels.h"

namespace tv {

QString DeviceSheetTexts::countLine(int sessions)
{
    return QStringLiteral("%1 device%2 connected across all locations").arg(sessions).arg(sessions == 1 ? "" : "s");
}

QString DeviceSheetTexts::connectedHeader(int listed)
{
    return QStringLiteral("CONNECTED DEVICES (%1)").arg(listed);
}

QString DeviceSheetTexts::thisDeviceTitle(const QString& displayName, bool isOwner)
{
    return displayName + QStringLiteral(" (This Device • ") + (isOwner ? QStringLiteral("Owner") : QStringLiteral("Follower"))
           + u')';
}

QString DeviceSheetTexts::thisDeviceRoleLine(const QString& role, bool isCashier, int level)
{
    QString label;
    if (isCashier)
        label = QStringLiteral("Cashier");
    else if (role.isEmpty())
        label = QStringLiteral("Staff");
    else
        label = role.left(1).toUpper() + role.mid(1);
    return QStringLiteral("Role: ") + label + QStringLiteral(" • ") + DeviceLevels::title(isCashier ? DeviceLevels::kCashierLevel : level);
}

QString DeviceSheetTexts::removedStale(int removed)
{
    return QStringLiteral("Removed %1 old/duplicate sessions!").arg(removed);
}

QString DeviceSheetTexts::roleAssigned(int level)
{
    return QStringLiteral("Role Assigned: ") + DeviceLevels::title(level);
}

QString DeviceSheetTexts::followerStep2(const QString& ownerMobile, const QString& pin)
{
    return QStringLiteral("2. Scan this QR or enter Owner Mobile (") + ownerMobile + QStringLiteral(") + PIN (") + pin
           + QStringLiteral(").");
}

QString DeviceSheetTexts::followerStep3(int level)
{
    return QStringLiteral("3. The device links with ") + DeviceLevels::title(level)
           + QStringLiteral(" access. The PIN works once: each further device needs a new PIN.");
}

QString DeviceSheetTexts::pairingShareText(const QString& ownerMobile, const QString& pin, int level)
{
    return QStringLiteral("*Talvoro Multi-Device Pairing*\nOwner Mobile: ") + ownerMobile
           + QStringLiteral("\n4-Digit One-Time Pairing PIN: ") + pin + QStringLiteral("\nRole: ") + DeviceLevels::title(level)
           + QStringLiteral("\nValid for: one device (it stops working once used)\n\nOpen Talvoro app, tap \"Pair via PIN / QR\" on Login Screen, "
                            "and enter Owner Mobile + PIN or scan the QR!");
}

QString DeviceSheetTexts::nextPinIssued(const QString& spentPin)
{
    return QStringLiteral("A device paired with PIN ") + spentPin + QStringLiteral(". This new PIN pairs the next one.");
}

QString DeviceSheetTexts::nextPinFailed(const QString& spentPin)
{
    return QStringLiteral("A device paired with PIN ") + spentPin
           + QStringLiteral(". Could not issue a new PIN right now. Please try again.");
}

QString DeviceSheetTexts::qrPinLabel(const QString& pin, const QString& role)
{
    return QStringLiteral("ONE-TIME PIN: ") + pin + QStringLiteral("  •  ") + role.toUpper();
}

QString DeviceSheetTexts::qrOwnerLine(const QString& ownerMobile)
{
    return QStringLiteral("Owner Mobile: ") + ownerMobile + QStringLiteral(" • Pairs One Device");
}

QString DeviceSheetTexts::qrShareText(const QString& ownerMobile, const QString& pin, const QString& role)
{
    return QStringLiteral("Talvoro Pairing\nOwner Mobile: ") + ownerMobile + QStringLiteral("\nOne-Time 4-Digit PIN: ") + pin
           + QStringLiteral("\nRole: ") + role.toUpper();
}

QString DeviceSheetTexts::autoSyncLabel(bool on)
{
    return QStringLiteral("Auto Sync: ") + (on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

QString DeviceSheetTexts::updatedRole(int level)
{
    return QStringLiteral("Updated role to ") + DeviceLevels::title(level);
}

QString DeviceSheetTexts::revokeTitle(const QString& name)
{
    return QStringLiteral("Logout & Disconnect ") + name + u'?';
}

QString DeviceSheetTexts::disconnected(const QString& name)
{
    return name + QStringLiteral(" has been disconnected successfully!");
}

QString DeviceSheetTexts::newPinTitle(const QString& name)
{
    return QStringLiteral("New One-Time PIN (") + name + u')';
}

QString DeviceSheetTexts::newPinDetails(const QString& ownerMobile, int level)
{
    return QStringLiteral("Owner Mobile: ") + ownerMobile + QStringLiteral("\nRole: ") + DeviceLevels::title(level)
           + QStringLiteral(" • Pairs One Device");
}

QString DeviceSheetTexts::resetShareText(const QString& name, const QString& ownerMobile, const QString& pin, int level)
{
    return QStringLiteral("Talvoro Reset PIN for ") + name + QStringLiteral("\nOwner Mobile: ") + ownerMobile
           + QStringLiteral("\n4-Digit One-Time PIN: ") + pin + QStringLiteral("\nRole: ") + DeviceLevels::title(level);
}

QString DeviceSheetTexts::connectedAs(const QString& role)
{
    return QStringLiteral("Connected as ") + role.toUpper() + u'!';
}

} // namespace tv
