#pragma once
#include "core/config/build_settings.h"
// The composed texts of the device sheets, in one place so each reads the same everywhere. Shown
// texts come in the chosen language; the share texts go to another phone and stay in English.
#include <QtCore/QString>

namespace tv {

class DeviceSheetTexts {
public:
    // "3 devices connected across all locations".
    static QString countLine(int sessions);
    // "CONNECTED DEVICES (2)".
    static QString connectedHeader(int listed);
    // "Till 1 (This Device • Owner)".
    static QString thisDeviceTitle(const QString& displayName, bool isOwner);
    // "Role: Manager • View, Add & Edit"; a cashier reads "Role: Cashier • Cashier (Bill Screen Only)".
    static QString thisDeviceRoleLine(const QString& role, bool isCashier, int level);
    static QString removedStale(int removed);

    // The pair-new-device sheet.
    static QString roleAssigned(int level);
    static QString followerStep2(const QString& ownerMobile, const QString& pin);
    static QString followerStep3(int level);
    static QString pairingShareText(const QString& ownerMobile, const QString& pin, int level);
    // A device paired while a PIN was shown: the next PIN, or why there is none.
    static QString nextPinIssued(const QString& spentPin);
    static QString nextPinFailed(const QString& spentPin);

    // The QR generator.
    static QString qrPinLabel(const QString& pin, const QString& role);
    static QString qrOwnerLine(const QString& ownerMobile);
    // Where a counter finds the shop server and the key it uses there, or that this PC has none.
    // A server with its own certificate names it too, in groups of four a counter can type.
    static QString shopServerLine(const BuildSettings& server);
    // The owner's switch that lets counters on the shop's network in, and what it does.
    static QString shopNetworkButton(bool open);
    static QString shopNetworkQuestion();
    static QString shopNetworkExplained();
    static QString shopNetworkDone(bool open);
    // Shown while the network is let in and the server has no mail settings.
    static QString shopNetworkNoMail();
    static QString qrShareText(const QString& ownerMobile, const QString& pin, const QString& role);

    // The detail sheet and its dialogs.
    static QString autoSyncLabel(bool on);
    static QString updatedRole(int level);
    static QString revokeTitle(const QString& name);
    static QString disconnected(const QString& name);
    static QString newPinTitle(const QString& name);
    static QString newPinDetails(const QString& ownerMobile, int level);
    static QString resetShareText(const QString& name, const QString& ownerMobile, const QString& pin, int level);

    // The scanner view: "Connected as CASHIER!".
    static QString connectedAs(const QString& role);
};

} // namespace tv
