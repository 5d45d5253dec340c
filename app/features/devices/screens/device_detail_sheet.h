#pragma once
#include "core/widgets/bottom_sheet.h"
#include "features/devices/models/device_session_row.h"

#include <QCoro/QCoroTask>

#include <memory>

class QLabel;

namespace tv {

class DeviceSheetActions;
class KitButton;
class LevelOptionRow;
class ToggleSwitch;

// One linked device up close: its auto sync, its level, today's sales, a new PIN and removal.
// It takes the row as it was when opened and keeps its own level and auto-sync flag; the owner
// controls work only on the owner's device and never for this device's own row.
class DeviceDetailSheet : public BottomSheet {
    Q_OBJECT
public:
    DeviceDetailSheet(std::shared_ptr<DeviceSheetActions> actions, DeviceSessionRow row, bool isOwner, bool isThisDevice,
                      QWidget* parent = nullptr);

    bool hasOwnerControls() const { return m_ownerControls; }
    int level() const { return m_level; }
    bool autoSync() const { return m_autoSync; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* lastActiveLabel() const { return m_lastActive; }
    QLabel* autoSyncLabel() const { return m_autoSyncLabel; }
    ToggleSwitch* autoSyncSwitch() const { return m_switch; }
    const QList<LevelOptionRow*>& levelRows() const { return m_levelRows; }
    KitButton* salesButton() const { return m_sales; }
    // Null without owner controls.
    KitButton* resetPinButton() const { return m_resetPin; }
    KitButton* revokeButton() const { return m_revoke; }

    QCoro::Task<> chooseLevel(int level);
    void setAutoSync(bool on);
    QCoro::Task<> resetPin();

signals:
    void salesReportRequested(const QString& name);
    void revokeRequested(const QString& sessionId, const QString& name);
    void pinRegenerated(const QString& name, const QString& ownerMobile, const QString& pin, int level);

private:
    void showLevel(int level);

    std::shared_ptr<DeviceSheetActions> m_actions;
    DeviceSessionRow m_row;
    bool m_ownerControls;
    int m_level;
    bool m_autoSync;
    QLabel* m_name;
    QLabel* m_lastActive;
    QLabel* m_autoSyncLabel;
    ToggleSwitch* m_switch;
    QList<LevelOptionRow*> m_levelRows;
    KitButton* m_sales;
    KitButton* m_resetPin = nullptr;
    KitButton* m_revoke = nullptr;
};

} // namespace tv
