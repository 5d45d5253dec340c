#pragma once
// The "Settings" tab: the partnership's status and currency and the device's period lock.
// Status and currency are stored in the partnership (with their audit rows); the lock is the
// device's preference, read by the distribution and the calculations' save.
#include "features/partnerships/widgets/partnership_tab.h"

#include <QCoro/QCoroTask>

class QLabel;

namespace tv {

class PartnershipSettingsMark;
class PartnershipSettingsRow;
class ToggleSwitch;

class PartnershipSettingsTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit PartnershipSettingsTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);

    // The status dialog and the currency picker; each answers once it has closed.
    QCoro::Task<> openStatusDialog();
    QCoro::Task<> openCurrencyPicker();

protected:
    void partnershipChanged() override;
    void onScreenChanged() override;

private:
    void refresh();
    QCoro::Task<> switchStatus(bool on);
    void switchLock(bool on);

    PartnershipSettingsMark* m_statusMark = nullptr;
    QLabel* m_statusSubtitle = nullptr;
    ToggleSwitch* m_statusSwitch = nullptr;
    PartnershipSettingsMark* m_currencyFlag = nullptr;
    QLabel* m_currencySubtitle = nullptr;
    ToggleSwitch* m_lockSwitch = nullptr;
};

} // namespace tv
