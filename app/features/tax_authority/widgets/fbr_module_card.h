#pragma once
// The tax-authority module's switch: on, the wizard shows, and the link is active (sandbox or
// production) once its settings are complete; until then, or off, every bill is a normal one.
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
