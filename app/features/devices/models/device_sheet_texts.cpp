/*
 * Composes the sentences, titles and share messages of the device sheets from values passed in,
 * without keeping any state. Shown texts translate a whole pattern first and then fill its
 * markers, so the pattern is the lookup key and must stay the same for each value. Level wording
 * comes from DeviceLevels::title(), which is translated here for shown texts and used as it is in
 * share texts.
 */
#include "features/devices/models/device_sheet_texts.h"

#include "features/devices/models/device_levels.h"
#include "l10n/translate.h"

#include <QtCore/QStringList>

namespace tv {

QString DeviceSheetTexts::countLine(int sessions)
{
    // Singular and plural are two complete sentences, chosen before translation, so a language can
    // word each freely. Only 1 takes the singular; 0 reads "0 devices".
    return translate(sessions == 1 ? QStringLiteral("%1 device connected across all locations")
                                   : QStringLiteral("%1 devices connected across all locations"))
        .arg(sessions);
}

QString DeviceSheetTexts::connectedHeader(int listed)
{
    return translate(QStringLiteral("CONNECTED DEVICES (%1)")).arg(listed);
}

QString DeviceSheetTexts::thisDeviceTitle(const QString& displayName, bool isOwner)
{
    // The name is joined on rather than filled into a pattern, so a percent sign in it is left
    // alone.
    return displayName + QStringLiteral(" (") + translate(QStringLiteral("This Device")) + QStringLiteral(" • ")
           + translate(isOwner ? QStringLiteral("Owner") : QStringLiteral("Follower")) + u')';
}

QString DeviceSheetTexts::thisDeviceRoleLine(const QString& role, bool isCashier, int level)
{
    // The label doubles as the translation key, so it is put in its English display form first.
    // The cashier flag wins over the role text, and an empty role reads as Staff.
    QString label;
    if (isCashier)
        label = QStringLiteral("Cashier");
    else if (role.isEmpty())
        label = QStringLiteral("Staff");
    else
        label = role.left(1).toUpper() + role.mid(1);
    // A cashier is titled by the cashier level whatever level is passed in, so a cashier with 2
    // still reads "Cashier (Bill Screen Only)".
    return translate(QStringLiteral("Role: %1")).arg(translate(label) + QStringLiteral(" • ")
                                                      + translate(DeviceLevels::title(isCashier ? DeviceLevels::kCashierLevel : level)));
}

QString DeviceSheetTexts::removedStale(int removed)
{
    return translate(QStringLiteral("Removed %1 old/duplicate sessions!")).arg(removed);
}

QString DeviceSheetTexts::roleAssigned(int level)
{
    return translate(QStringLiteral("Role Assigned: %1")).arg(translate(DeviceLevels::title(level)));
}

QString DeviceSheetTexts::followerStep2(const QString& ownerMobile, const QString& pin)
{
    // Both values go in with one arg() call, which replaces the markers in a single pass; text
    // inside the number cannot be taken for the second marker.
    return translate(QStringLiteral("2. Scan this QR or enter Owner Mobile (%1) + PIN (%2).")).arg(ownerMobile, pin);
}

QString DeviceSheetTexts::followerStep3(int level)
{
    // The level title is translated by itself and then set into the translated sentence.
    return translate(QStringLiteral("3. The device links with %1 access. The PIN works once: each further device needs a new PIN."))
        .arg(translate(DeviceLevels::title(level)));
}

QString DeviceSheetTexts::pairingShareText(const QString& ownerMobile, const QString& pin, int level)
{
    // The level title is left untranslated here, unlike in followerStep3(), to match the English
    // around it.
    return QStringLiteral("*Talvoro Multi-Device Pairing*\nOwner Mobile: ") + ownerMobile
           + QStringLiteral("\n4-Digit One-Time Pairing PIN: ") + pin + QStringLiteral("\nRole: ") + DeviceLevels::title(level)
           + QStringLiteral("\nValid for: one device (it stops working once used)\n\nOpen Talvoro app, tap \"Pair via PIN / QR\" on Login Screen, "
                            "and enter Owner Mobile + PIN or scan the QR!");
}

QString DeviceSheetTexts::nextPinIssued(const QString& spentPin)
{
    // Names the PIN that was used up, not the new one, which the text only announces.
    return translate(QStringLiteral("A device paired with PIN %1. This new PIN pairs the next one.")).arg(spentPin);
}

QString DeviceSheetTexts::nextPinFailed(const QString& spentPin)
{
    return translate(QStringLiteral("A device paired with PIN %1. Could not issue a new PIN right now. Please try again.")).arg(spentPin);
}

QString DeviceSheetTexts::qrPinLabel(const QString& pin, const QString& role)
{
    // The role is upper-cased before the lookup, so the translation key is "CASHIER", not
    // "cashier".
    return translate(QStringLiteral("ONE-TIME PIN: %1")).arg(pin) + QStringLiteral("  •  ") + translate(role.toUpper());
}

QString DeviceSheetTexts::qrOwnerLine(const QString& ownerMobile)
{
    return translate(QStringLiteral("Owner Mobile: %1")).arg(ownerMobile) + QStringLiteral(" • ") + translate(QStringLiteral("Pairs One Device"));
}

QString DeviceSheetTexts::shopServerLine(const BuildSettings& server)
{
    // Without a backend there is no address or key to name, so the offline sentence replaces the
    // whole line.
    if (!server.hasBackend())
        return translate(QStringLiteral("This PC works offline: there is no shop server for counters to connect to."));
    const QString line = translate(QStringLiteral("Counters connect to %1 with the key %2")).arg(server.backendUrl, server.backendKey);
    // A server without a certificate PIN is described by address and key alone.
    if (server.backendPin.isEmpty())
        return line;
    QStringList groups;
    // mid() stops at the end of the text, so the last group may be shorter: ten characters give
    // groups of 4, 4 and 2. The spaces are for reading only and are not part of the value.
    for (qsizetype i = 0; i < server.backendPin.size(); i += 4)
        groups << server.backendPin.mid(i, 4);
    return line + QStringLiteral(" ") + translate(QStringLiteral("and the certificate %1")).arg(groups.join(u' '));
}

QString DeviceSheetTexts::shopNetworkButton(bool open)
{
    // Here open is the present state and the button offers the opposite, whereas shopNetworkDone()
    // takes the state just reached and confirms it.
    return open ? translate(QStringLiteral("Keep the shop server to this PC")) : translate(QStringLiteral("Let counters on this shop's network connect"));
}

QString DeviceSheetTexts::shopNetworkQuestion()
{
    return translate(QStringLiteral("Let other counters connect?"));
}

QString DeviceSheetTexts::shopNetworkExplained()
{
    return translate(QStringLiteral("The shop server on this PC will answer other PCs on this shop's network (Wi-Fi or cable) at the same port, encrypted. "
                                    "It makes its own certificate once; every counter pairs by this sheet's QR code or PIN screen, which carry the "
                                    "certificate's fingerprint, and talks to this server alone. Sign-in codes then go by the shop's mail settings."));
}

QString DeviceSheetTexts::shopNetworkDone(bool open)
{
    // Takes the new state, after the switch has been made.
    return open ? translate(QStringLiteral("Counters on this shop's network can connect now")) : translate(QStringLiteral("The shop server answers this PC alone now"));
}

QString DeviceSheetTexts::shopNetworkNoMail()
{
    return translate(QStringLiteral("Sign-in codes for the other counters need the shop's mail settings (see the README); pairing by PIN works without them."));
}

QString DeviceSheetTexts::qrShareText(const QString& ownerMobile, const QString& pin, const QString& role)
{
    // Carries the role text in capitals, while pairingShareText() describes the access by its
    // level title.
    return QStringLiteral("Talvoro Pairing\nOwner Mobile: ") + ownerMobile + QStringLiteral("\nOne-Time 4-Digit PIN: ") + pin
           + QStringLiteral("\nRole: ") + role.toUpper();
}

QString DeviceSheetTexts::autoSyncLabel(bool on)
{
    // ON and OFF are looked up as words of their own and then set into the label, so one pattern
    // serves both states.
    return translate(QStringLiteral("Auto Sync: %1")).arg(translate(on ? QStringLiteral("ON") : QStringLiteral("OFF")));
}

QString DeviceSheetTexts::updatedRole(int level)
{
    // Takes the level, not the role text, so the message matches the row that was picked.
    return translate(QStringLiteral("Updated role to %1")).arg(translate(DeviceLevels::title(level)));
}

QString DeviceSheetTexts::revokeTitle(const QString& name)
{
    return translate(QStringLiteral("Logout & Disconnect %1?")).arg(name);
}

QString DeviceSheetTexts::disconnected(const QString& name)
{
    return translate(QStringLiteral("%1 has been disconnected successfully!")).arg(name);
}

QString DeviceSheetTexts::newPinTitle(const QString& name)
{
    return translate(QStringLiteral("New One-Time PIN (%1)")).arg(name);
}

QString DeviceSheetTexts::newPinDetails(const QString& ownerMobile, int level)
{
    // Built from three separately translated pieces, the first and last worded as in
    // qrOwnerLine(), so those pieces share their translations.
    return translate(QStringLiteral("Owner Mobile: %1")).arg(ownerMobile) + u'\n'
           + translate(QStringLiteral("Role: %1")).arg(translate(DeviceLevels::title(level))) + QStringLiteral(" • ")
           + translate(QStringLiteral("Pairs One Device"));
}

QString DeviceSheetTexts::resetShareText(const QString& name, const QString& ownerMobile, const QString& pin, int level)
{
    // The PIN goes out in plain text, next to the number it has to be entered with.
    return QStringLiteral("Talvoro Reset PIN for ") + name + QStringLiteral("\nOwner Mobile: ") + ownerMobile
           + QStringLiteral("\n4-Digit One-Time PIN: ") + pin + QStringLiteral("\nRole: ") + DeviceLevels::title(level);
}

QString DeviceSheetTexts::connectedAs(const QString& role)
{
    return translate(QStringLiteral("Connected as %1!")).arg(translate(role.toUpper()));
}

} // namespace tv
