#pragma once
// What the screens and the router see of this device's rights: level, role and the rules
// derived from them.
#include "notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QVariantList>

#include <optional>

namespace tv {

class ProviderScope;

struct DevicePermissionState {
    qint64 permissionLevel = 4;
    QString role = QStringLiteral("owner");
    bool isActive = true;
    bool isOwner = true;
    bool autoSync = true;
    QList<QVariantMap> allSessions;
    bool isLoading = false;
    std::optional<QString> deviceFingerprint;

    bool isCashier() const;
    bool canEdit() const;
    bool canDelete() const;
    QString permissionLabel() const;
};

class DevicePermissionNotifier : public StateNotifier<DevicePermissionState> {
    Q_OBJECT
public:
    explicit DevicePermissionNotifier(QObject* parent = nullptr);

    // Takes the device session service's current answers into the state.
    QCoro::Task<> loadPermissions();
    // Back to the owner's rights (level 4, role "owner"): after a reset of all data.
    void resetToOwnerDefault();
};

DevicePermissionNotifier& devicePermissionProvider(ProviderScope& scope);
DevicePermissionNotifier& devicePermissionProvider();
bool isCashierProvider(ProviderScope& scope);
bool isCashierProvider();

} // namespace tv
