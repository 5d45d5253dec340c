#pragma once
#include "features/devices/models/device_session_row.h"

#include <QtWidgets/QFrame>

class QLabel;
class QToolButton;

namespace tv {

// One linked device in the sheet's list: its kind, name, state badge, last activity and level.
// On the owner's device, for another device's row, it offers a new PIN and removal; a click
// anywhere else opens the device's detail.
class DeviceItemTile : public QFrame {
    Q_OBJECT
public:
    DeviceItemTile(DeviceSessionRow row, const QString& thisFingerprint, bool isOwner, QWidget* parent = nullptr);

    const DeviceSessionRow& row() const { return m_row; }
    bool isThisDevice() const { return m_thisDevice; }
    bool hasOwnerControls() const { return m_ownerControls; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* badge() const { return m_badge; }
    QLabel* detailLine() const { return m_detail; }
    // Null without owner controls.
    QToolButton* resetPinButton() const { return m_resetPin; }
    QToolButton* removeButton() const { return m_remove; }

signals:
    void opened();
    void resetPinRequested();
    void removeRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void elideName();

    DeviceSessionRow m_row;
    bool m_thisDevice;
    bool m_ownerControls;
    QLabel* m_name;
    QLabel* m_badge;
    QLabel* m_detail;
    QToolButton* m_resetPin = nullptr;
    QToolButton* m_remove = nullptr;
};

} // namespace tv
