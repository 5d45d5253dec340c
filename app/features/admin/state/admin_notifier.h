#pragma once
// The operator's global configuration as this device sees it: the banners and announcements of
// the home, the maintenance flag and the broadcast text. The last document read is kept in the
// preferences, so the next start shows the banners before the network answers. The operator
// console also edits it here, lists merchants and referral totals, and sends pushes; the backend
// accepts those writes from an operator account only.
#include "admin_state.h"
#include "features/admin/models/push_send_result.h"
#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QPromise>

#include <chrono>
#include <functional>
#include <memory>

namespace tv {

class AppContext;
class BackendClient;
class ProviderScope;
class RealtimeChannel;

class AdminNotifier : public StateNotifier<AdminState> {
    Q_OBJECT
public:
    // The device's copy of the configuration; it outlives the notifier so the first home of a run
    // starts from it.
    struct Cache {
        QJsonObject config; // "maintenance_mode", "broadcast_message", "banners", "announcements"
        QString version;    // the configuration row's created_at
        QString rowId;      // the configuration row's id, so a save writes that row and no other
        bool loaded = false;
    };

    // The notifier of the current application context.
    AdminNotifier();
    explicit AdminNotifier(AppContext& context);
    ~AdminNotifier() override;

    // Leaves the change watch and stops the periodic reload; the scope calls it before a reset.
    void dispose();

    // Reads the cached configuration from the preferences, once per run (again while no banner
    // was loaded); never throws.
    static QCoro::Task<> preloadCache();
    static const Cache& cache();

    // Reads the configuration row from the backend, even when its version is the one held. A call
    // while a load runs returns at once; failures are only logged, and the state keeps what it had.
    QCoro::Task<> loadPublicConfig();
    // Online only: the configuration, unless its version is the one already held.
    QCoro::Task<> refreshAll();
    // The console's own data: merchants, referral totals, send history and the operator identity.
    // Read at creation only while the operator is signed in to the console, else when it opens;
    // once per store.
    QCoro::Task<> loadConsoleData();
    // A configuration load runs; a load asked for meanwhile is dropped.
    bool configLoadRunning() const { return m_loading; }

    // Publishes a configuration document and keeps it as the device's copy. Lists the document
    // lacks keep their previous value.
    void applyConfigMap(const QJsonObject& document);

    // Banner and promotion edits: published at once, then saved; isSavingConfig and
    // configSaveError tell how the save went.
    void addBanner(const AdminDashboardBanner& banner);
    void updateBanner(const AdminDashboardBanner& banner);
    void deleteBanner(const QString& id);
    void addPromo(const QString& title, const QString& description, const QString& code);
    void deletePromo(const QString& id);
    void togglePromo(const QString& id);
    // Saves the configuration as the state holds it, after a failed save.
    QCoro::Task<AdminSaveResult> retryConfigSave();
    // Saved first; the state shows the new value only when the save succeeded.
    QCoro::Task<AdminSaveResult> setBroadcastMessage(const QString& text);
    QCoro::Task<AdminSaveResult> toggleMaintenanceMode();

    // Merchants: adding and deleting change only the console's list; the status change waits for
    // the backend.
    void addMerchant(const QString& name, const QString& phone);
    void deleteMerchant(const QString& id);
    QCoro::Task<AdminSaveResult> toggleMerchantStatus(const QString& id);

    // The operator identity of this device.
    QCoro::Task<> loadAdminCredentials();
    QCoro::Task<bool> updateAdminCredentials(const QString& currentPassword, const QString& email, const QString& name,
                                             const QString& newPassword);

    // Pushes and their history.
    QCoro::Task<PushSendResult> sendPushNotification(const QString& body, bool toAllUsers, const QStringList& selectedIds,
                                                     const QString& title);
    QCoro::Task<> loadNotificationHistory();

    // The periodic reload's interval.
    static constexpr std::chrono::seconds kReloadInterval{600};
    static constexpr const char* kConfigChannel = "admin_notifications_config_sync";

private:
    // A change a save carries that the state shows only once the save succeeded.
    using PendingChange = std::function<void(AdminState&)>;

    QCoro::Task<> initializeRealData();
    QCoro::Task<> loadAdminConfig(bool force);
    void loadCachedConfig();
    void applyDocument(const QJsonObject& document, bool withPromotions);
    void subscribeToConfigChanges();
    void onConfigRowChange(const QJsonObject& change);
    void scheduleReload();
    void armReloadTick();
    void leaveConfigChannel();

    // Publishes a banner or promotion edit and saves it without waiting.
    void publishEdit(AdminState next);
    // One save at a time: a save asked for while another runs waits for it, and is skipped when
    // the save that ran after it already carried its edit. pending is applied to the document
    // first and to the state only on success; always marks a save that must run even so.
    QCoro::Task<AdminSaveResult> syncConfigToCloud(PendingChange pending = {}, bool always = false);
    QCoro::Task<AdminSaveResult> writeConfig(QJsonObject document, bool maintenance, QString broadcast);
    void publishSaving();
    // Edits this device made that no successful save has carried yet, or a save that runs or waits.
    bool holdsUnsavedEdits() const;

    Cache& memory() const;
    BackendClient& backend() const;
    void setLoading(bool loading);

    QCoro::Task<> loadMerchants();
    QCoro::Task<> loadReferralStats();

    AppContext& m_context;
    bool m_loading = false;
    bool m_consoleDataAsked = false;
    bool m_disposed = false;
    QPointer<RealtimeChannel> m_channel;
    QPointer<QObject> m_reloadTicker;

    bool m_documentRead = false; // a configuration row was read and applied
    bool m_promosEdited = false;
    bool m_saving = false;
    int m_savesWaiting = 0;
    QList<std::shared_ptr<QPromise<void>>> m_saveEnded; // the saves that wait for the running one
    quint64 m_editCount = 0;  // banner and promotion edits made
    quint64 m_editsTried = 0; // edits carried by the last save that ran
    quint64 m_editsSaved = 0; // edits carried by the last save that succeeded
    AdminSaveResult m_lastSave{true, {}};
};

AdminNotifier& adminProvider(ProviderScope& scope);
AdminNotifier& adminProvider();

} // namespace tv
