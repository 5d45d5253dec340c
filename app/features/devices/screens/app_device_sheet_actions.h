/*
 * Binds the abstract sheet actions to application-wide providers and singletons. The class keeps
 * no data of its own, so each call reads the current user, business and server settings, and
 * separate instances behave alike.
 */
#pragma once
#include "features/devices/screens/device_sheet_actions.h"

namespace tv {

// The device sheets in the running application: the device-permission notifier and its service,
// the signed-in user and the active business, the platform's share plugin and clipboard, the
// router.
class AppDeviceSheetActions : public DeviceSheetActions {
public:
    const DevicePermissionState& state() const override;
    Notifier& stateSource() override;

    QCoro::Task<> refresh() override;
    QCoro::Task<int> cleanStaleSessions() override;
    // Coroutine parameters are taken by value, because a reference could dangle once the call is
    // suspended.
    QCoro::Task<std::optional<QString>> generatePin(QString label, int level, QString role) override;
    QCoro::Task<std::optional<QString>> regeneratePin(QString name, int level, QString role, QString sessionId) override;
    QCoro::Task<QString> ownerMobileNumber() override;
    QCoro::Task<bool> updateDeviceRole(QString sessionId, QString role, int level) override;
    QCoro::Task<bool> setDeviceAutoSync(QString sessionId, bool autoSync) override;
    QCoro::Task<bool> revokeDevice(QString sessionId) override;
    QCoro::Task<QVariantMap> connectWithPin(QString ownerMobile, QString pin) override;
    QCoro::Task<> signInAsFollower(QVariantMap profile) override;

    // The result is a snapshot: a code built before the shop network is opened or closed does not
    // follow the change and has to be built again.
    QString buildPairingQrData(const QString& ownerMobile, const QString& pin, const QString& role,
                               const std::optional<QString>& businessName) const override;
    std::optional<PairingQrData> parsePairingQrData(const QString& text) const override;
    BuildSettings shopServer() const override;
    bool runsShopServer() const override;
    bool shopNetworkOpen() const override;
    bool shopMailConfigured() const override;
    QCoro::Task<QString> setShopNetworkOpen(bool open) override;

    QString activeDeviceDisplayName() const override;
    DeviceKind thisDeviceKind() const override;
    // Answers at once from state already loaded, whereas ownerMobileNumber() has to be awaited.
    QString pairingOwnerMobile() const override;
    std::optional<QString> activeBusinessName() const override;

    QCoro::Task<std::optional<QString>> scanPairingQr(QWidget* host, QString title, QString subtitle) override;
    // Returns before the report is closed, as the work runs detached; share() behaves the same
    // way.
    void showSalesReport(QWidget* host, std::optional<QString> cashierName) override;
    void share(const QString& text) override;
    void copyToClipboard(const QString& text) override;
    void goToPos() override;
};

} // namespace tv
