#pragma once
// Everything the device sheets ask of the rest of the application: the published device state
// and its operations, the signed-in owner, the platform's share sheet and clipboard, the camera
// scanner and the navigation. The running application passes AppDeviceSheetActions; tests pass
// their own.
#include "core/config/build_settings.h"
#include "core/services/device_session_service.h"
#include "features/devices/models/device_session_row.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

class QWidget;

namespace tv {

class Notifier;
struct DevicePermissionState;

class DeviceSheetActions {
public:
    virtual ~DeviceSheetActions() = default;

    // The state the sheets show, and what announces its changes.
    virtual const DevicePermissionState& state() const = 0;
    virtual Notifier& stateSource() = 0;

    virtual QCoro::Task<> refresh() = 0;
    // Answers how many rows went.
    virtual QCoro::Task<int> cleanStaleSessions() = 0;
    // A new one-time PIN with its pending row, or none; the lists are reloaded before it answers.
    virtual QCoro::Task<std::optional<QString>> generatePin(QString label, int level, QString role) = 0;
    virtual QCoro::Task<std::optional<QString>> regeneratePin(QString name, int level, QString role, QString sessionId) = 0;
    virtual QCoro::Task<QString> ownerMobileNumber() = 0;
    virtual QCoro::Task<bool> updateDeviceRole(QString sessionId, QString role, int level) = 0;
    virtual QCoro::Task<bool> setDeviceAutoSync(QString sessionId, bool autoSync) = 0;
    virtual QCoro::Task<bool> revokeDevice(QString sessionId) = 0;
    // {"success": bool, "message": text, "profile": map, "role": text}.
    virtual QCoro::Task<QVariantMap> connectWithPin(QString ownerMobile, QString pin) = 0;
    // Signs this device in as the owner's follower with the profile a pairing answered.
    virtual QCoro::Task<> signInAsFollower(QVariantMap profile) = 0;

    virtual QString buildPairingQrData(const QString& ownerMobile, const QString& pin, const QString& role,
                                       const std::optional<QString>& businessName) const = 0;
    virtual std::optional<PairingQrData> parsePairingQrData(const QString& text) const = 0;

    virtual QString activeDeviceDisplayName() const = 0;
    virtual DeviceKind thisDeviceKind() const = 0;
    // The owner mobile the pair-new-device sheet starts with: the user's, else the business's phone.
    virtual QString pairingOwnerMobile() const = 0;
    virtual std::optional<QString> activeBusinessName() const = 0;
    // The shop server this PC works at, which a counter pairing with it must use too (address
    // and key; none while this PC works offline). The pairing QR carries it.
    virtual BuildSettings shopServer() const = 0;
    // Whether this PC runs the shop server (only there can the owner let the shop's network in),
    // whether counters on the network reach it now, and whether sign-in codes can go by mail.
    virtual bool runsShopServer() const = 0;
    virtual bool shopNetworkOpen() const = 0;
    virtual bool shopMailConfigured() const = 0;
    // Empty once the server answers as asked; otherwise why not.
    virtual QCoro::Task<QString> setShopNetworkOpen(bool open) = 0;

    // The scanned text, or none when nothing was scanned.
    virtual QCoro::Task<std::optional<QString>> scanPairingQr(QWidget* host, QString title, QString subtitle) = 0;
    // The cashier daily sales report, of one cashier or of all.
    virtual void showSalesReport(QWidget* host, std::optional<QString> cashierName) = 0;
    virtual void share(const QString& text) = 0;
    virtual void copyToClipboard(const QString& text) = 0;
    virtual void goToPos() = 0;
};

} // namespace tv
