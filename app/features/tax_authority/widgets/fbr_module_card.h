#pragma once
// The tax-authority module's switch: on, the link is active (sandbox or production) and the
// wizard shows; off, every bill is a normal one.
#include "features/tax_authority/models/fbr_settings_model.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class ToggleSwitch;

class FbrModuleCard : public QFrame {
    Q_OBJECT
public:
    explicit FbrModuleCard(QWidget* parent = nullptr);
    void setProfile(const FbrSettingsModel& profile);
    ToggleSwitch* moduleSwitch() const { return m_switch; }
    QLabel* badge() const { return m_badge; }

private:
    QCoro::Task<> toggle(bool on);

    QLabel* m_icon;
    QLabel* m_badge;
    QLabel* m_description;
    ToggleSwitch* m_switch;
};

} // namespace tv
