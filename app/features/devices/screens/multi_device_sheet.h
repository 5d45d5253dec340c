#pragma once
#include "core/widgets/modal_overlay.h"
#include "features/devices/models/device_session_row.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

#include <memory>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tv {

class AppDialog;
class DeviceDetailSheet;
class DeviceItemTile;
class DeviceSheetActions;
class KitButton;
class PairNewDeviceSheet;
class QrGeneratorView;
class QrScannerView;

// The panel where the devices of the active business are seen and managed: this device's card,
// the linked devices with their state, level and last activity, and the ways to link a new one
// (owner side) or to pair this device to an owner (follower side). It holds view state only:
// what it lists comes from the published device state, what it changes goes through the
// actions. The controls that create PINs or remove other devices work on the owner's device only.
class MultiDeviceSheet : public ModalOverlay {
    Q_OBJECT
public:
    static constexpr int kDialogWidth = 680;
    static constexpr int kWideFrom = 850;
    static constexpr int kFadeMs = 300;

    enum class View { main, qrGenerator, scanner };

    MultiDeviceSheet(std::shared_ptr<DeviceSheetActions> actions, QWidget* parent = nullptr);
    ~MultiDeviceSheet() override;

    View view() const { return m_view; }
    // Another view fades in.
    void showView(View view);
    bool isFading() const;

    KitButton* pairNewButton() const { return m_pairNew; }
    KitButton* pairPinButton() const { return m_pairPin; }
    QToolButton* cleanStaleButton() const { return m_cleanStale; }
    QToolButton* refreshButton() const { return m_refresh; }
    QToolButton* salesReportButton() const { return m_salesReport; }
    QToolButton* closeButton() const { return m_close; }
    KitButton* webQrButton() const { return m_webQr; }
    KitButton* scanQrButton() const { return m_scanQr; }
    QLabel* countLine() const { return m_countLine; }
    QLabel* shopServerLine() const { return m_serverLine; }
    QLabel* shopMailLine() const { return m_mailLine; }
    KitButton* shopNetworkButton() const { return m_shopNetwork; }
    AppDialog* shopNetworkDialog() const;
    QLabel* connectedHeader() const { return m_connectedHeader; }
    QLabel* emptyText() const { return m_empty; }
    QLabel* thisDeviceTitle() const { return m_thisTitle; }
    QLabel* thisDeviceRoleLine() const { return m_thisRole; }
    const QList<DeviceItemTile*>& tiles() const { return m_tiles; }
    QrGeneratorView* qrGenerator() const { return m_generator; }
    QrScannerView* scanner() const { return m_scanner; }
    // The sheets and dialogs opened over the panel, while they are open.
    DeviceDetailSheet* detailSheet() const;
    PairNewDeviceSheet* pairSheet() const;
    AppDialog* revokeDialog() const;
    AppDialog* pinDialog() const;

    void openDeviceDetail(const DeviceSessionRow& row);
    void openPairNewDevice();
    // Asks first; a yes revokes the device and says so.
    void confirmRevoke(const QString& sessionId, const QString& name);
    QCoro::Task<> resetPinFromRow(DeviceSessionRow row);
    void showRegeneratedPin(const QString& name, const QString& ownerMobile, const QString& pin, int level);
    // The owner's switch: asks before it lets the shop's network in, and says how it went.
    void askShopNetwork();
    QCoro::Task<> switchShopNetwork(bool open);

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;

private:
    QWidget* buildMainView();
    void fadeIn(QWidget* view);
    void refreshFromState();
    void showShopNetwork();
    QCoro::Task<> cleanStale();
    QCoro::Task<> revoke(QString sessionId, QString name);
    bool wide() const;

    std::shared_ptr<DeviceSheetActions> m_actions;
    View m_view = View::main;
    QWidget* m_main = nullptr;
    QrGeneratorView* m_generator = nullptr;
    QrScannerView* m_scanner = nullptr;
    QVBoxLayout* m_viewStack = nullptr;
    KitButton* m_pairNew = nullptr;
    KitButton* m_pairPin = nullptr;
    QToolButton* m_cleanStale = nullptr;
    QToolButton* m_refresh = nullptr;
    QToolButton* m_salesReport = nullptr;
    QToolButton* m_close = nullptr;
    KitButton* m_webQr = nullptr;
    KitButton* m_scanQr = nullptr;
    QLabel* m_countLine = nullptr;
    QLabel* m_serverLine = nullptr;
    QLabel* m_mailLine = nullptr;
    KitButton* m_shopNetwork = nullptr;
    bool m_switchingNetwork = false;
    QWidget* m_loading = nullptr;
    QLabel* m_connectedHeader = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_emptyCard = nullptr;
    QWidget* m_listCard = nullptr;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_thisIcon = nullptr;
    QLabel* m_thisTitle = nullptr;
    QLabel* m_thisRole = nullptr;
    QList<DeviceItemTile*> m_tiles;
    QPointer<DeviceDetailSheet> m_detail;
    QPointer<PairNewDeviceSheet> m_pairSheet;
    QPointer<AppDialog> m_revoke;
    QPointer<AppDialog> m_pinDialog;
    QPointer<AppDialog> m_networkDialog;
};

// Opens the panel over the host's window; without actions, the running application's.
MultiDeviceSheet* openMultiDeviceSheet(QWidget* host, std::shared_ptr<DeviceSheetActions> actions = {});

} // namespace tv
