/*
 * Carries out what the device sheets ask for by passing each request to the notifier, service or
 * platform object that owns it. Session and PIN requests go to the device-permission notifier as
 * coroutines, while questions about the shop server are answered from the backend client's
 * settings and this PC's home. The pairing QR joins the two sides: it packs the owner's number,
 * PIN and role with the server address that other counters can reach. Sharing and the sales report
 * are started and left to run.
 */
#include "features/devices/screens/app_device_sheet_actions.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/config/shop_network.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/providers/device_permission_notifier.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/services/cashier_launchers.h"
#include "core/services/device_session_service.h"
#include "core/services/shop_network_switch.h"
#include "core/utils/async.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/state/auth_notifier.h"
#include "features/business/state/business_notifier.h"
#include "features/devices/screens/pairing_scan_dialog.h"
#include "l10n/translate.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace tv {

const DevicePermissionState& AppDeviceSheetActions::state() const
{
    return devicePermissionProvider().state();
}

Notifier& AppDeviceSheetActions::stateSource()
{
    // The same notifier that state() reads, so a listener attached here finds the matching values
    // there.
    return devicePermissionProvider();
}

QCoro::Task<> AppDeviceSheetActions::refresh()
{
    co_await devicePermissionProvider().refresh();
}

QCoro::Task<int> AppDeviceSheetActions::cleanStaleSessions()
{
    co_return co_await devicePermissionProvider().cleanStaleSessions();
}

QCoro::Task<std::optional<QString>> AppDeviceSheetActions::generatePin(QString label, int level, QString role)
{
    co_return co_await devicePermissionProvider().generate4DigitDevicePin(std::move(label), level, std::move(role));
}

QCoro::Task<std::optional<QString>> AppDeviceSheetActions::regeneratePin(QString name, int level, QString role, QString sessionId)
{
    // Takes the session id besides the details generatePin() takes, because the new PIN belongs to
    // a device already listed.
    co_return co_await devicePermissionProvider().regeneratePinForDevice(std::move(name), level, std::move(role), std::move(sessionId));
}

QCoro::Task<QString> AppDeviceSheetActions::ownerMobileNumber()
{
    co_return co_await devicePermissionProvider().getOwnerMobileNumber();
}

QCoro::Task<bool> AppDeviceSheetActions::updateDeviceRole(QString sessionId, QString role, int level)
{
    co_return co_await devicePermissionProvider().updateDeviceRole(std::move(sessionId), std::move(role), level);
}

QCoro::Task<bool> AppDeviceSheetActions::setDeviceAutoSync(QString sessionId, bool autoSync)
{
    co_return co_await devicePermissionProvider().setDeviceAutoSync(std::move(sessionId), autoSync);
}

QCoro::Task<bool> AppDeviceSheetActions::revokeDevice(QString sessionId)
{
    co_return co_await devicePermissionProvider().revokeDevice(std::move(sessionId));
}

QCoro::Task<QVariantMap> AppDeviceSheetActions::connectWithPin(QString ownerMobile, QString pin)
{
    // Hands back the answer as a map and does not itself sign anyone in; that is the separate step
    // signInAsFollower().
    co_return co_await devicePermissionProvider().connectSubDeviceWith4DigitPin(std::move(ownerMobile), std::move(pin));
}

QCoro::Task<> AppDeviceSheetActions::signInAsFollower(QVariantMap profile)
{
    // Goes to the auth provider rather than the device-permission notifier, since it changes who
    // is signed in on this device.
    co_await authProvider().setSubDeviceSession(std::move(profile));
}

QString AppDeviceSheetActions::buildPairingQrData(const QString& ownerMobile, const QString& pin, const QString& role,
                                                  const std::optional<QString>& businessName) const
{
    // Fetched once, so the address, key and certificate PIN in the code all come from the same
    // settings. A missing business name is passed on as an empty string.
    const BuildSettings server = shopServer();
    return DeviceSessionService::buildPairingQrData(ownerMobile, pin, role, businessName.value_or(QString()), server.backendUrl, server.backendKey,
                                                    server.backendPin);
}

BuildSettings AppDeviceSheetActions::shopServer() const
{
    const BackendClient& backend = BackendClient::instance();
    // An unconfigured client yields default settings, and the address translation below is
    // skipped.
    if (!backend.isConfigured())
        return {};
    // This PC reaches its own server at loopback; other counters at its network address.
    BuildSettings here = backend.settings();
    // The client's current base URL replaces the configured one in the copy before forCounters()
    // works on it; the client's own settings are not changed.
    here.backendUrl = backend.baseUrl();
    return shop_network::forCounters(here, AppContext::current().home());
}

bool AppDeviceSheetActions::runsShopServer() const
{
    // Compares the settings with this PC's home, so a counter connected to a server elsewhere can
    // be told from the PC that runs it.
    return shop_network::runsHere(BackendClient::instance().settings(), AppContext::current().home());
}

bool AppDeviceSheetActions::shopNetworkOpen() const
{
    // Both conditions are needed: a counter may also hold a pinned connection to another PC's
    // server, and that does not make this PC the one that is open.
    return runsShopServer() && BackendClient::instance().isPinned();
}

bool AppDeviceSheetActions::shopMailConfigured() const
{
    return shop_network::mailConfigured();
}

QCoro::Task<QString> AppDeviceSheetActions::setShopNetworkOpen(bool open)
{
    co_return co_await switchShopNetwork(AppContext::current(), open);
}

std::optional<PairingQrData> AppDeviceSheetActions::parsePairingQrData(const QString& text) const
{
    return DeviceSessionService::parsePairingQrData(text);
}

QString AppDeviceSheetActions::activeDeviceDisplayName() const
{
    return DeviceSessionService::instance().activeDeviceDisplayName();
}

DeviceKind AppDeviceSheetActions::thisDeviceKind() const
{
    // Uses the same mapping as the listed sessions, so this device and a row of the same type get
    // the same kind.
    return DeviceSessionRow::kindOf(detectWebOrNativeDeviceType());
}

QString AppDeviceSheetActions::pairingOwnerMobile() const
{
    // The signed-in user's number comes first and the active business's phone is the fallback.
    // With neither, the result is empty, so a caller has to allow for an empty number.
    if (const auto& user = authProvider().state().currentUser; user && !user->mobileNumber.isEmpty())
        return user->mobileNumber;
    if (const auto business = businessProvider().state().activeBusiness(); business && business->phone)
        return *business->phone;
    return {};
}

std::optional<QString> AppDeviceSheetActions::activeBusinessName() const
{
    // No active business gives no value, which buildPairingQrData() accepts.
    if (const auto business = businessProvider().state().activeBusiness())
        return business->name;
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> AppDeviceSheetActions::scanPairingQr(QWidget* host, QString title, QString subtitle)
{
    // Completes when the dialog's own task does, so the host has to stay alive while the dialog is
    // in use.
    co_return co_await showPairingScanDialog(host, std::move(title), std::move(subtitle));
}

void AppDeviceSheetActions::showSalesReport(QWidget* host, std::optional<QString> cashierName)
{
    // The sheet lives with the cashier roster, above this module: reached through its launcher.
    startDetached(openCashierSalesReportSheet(host, std::move(cashierName)));
}

void AppDeviceSheetActions::share(const QString& text)
{
    // A platform without a share plugin does nothing here. With one, the share runs detached and
    // its outcome is not reported back.
    if (auto* plugin = PluginRegistry::instance().get<SharePlugin>(plugin_names::share))
        startDetached(plugin->shareText(text));
}

void AppDeviceSheetActions::copyToClipboard(const QString& text)
{
    // Tolerates a missing clipboard by leaving the text uncopied.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void AppDeviceSheetActions::goToPos()
{
    // Moves the whole application to the POS route; closing an open sheet is left to the caller.
    routerProvider().go(QStringLiteral("/pos"));
}

} // namespace tv
