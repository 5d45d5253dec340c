#pragma once
// Step 4 of the wizard: whether the stored profile passed the sandbox test, and the test itself,
// whose answer always ends in a dialog that says it.
#include "features/tax_authority/models/fbr_settings_model.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

class QHBoxLayout;
class QLabel;

namespace tv {

class KitButton;

class FbrSandboxStep : public QWidget {
    Q_OBJECT
public:
    explicit FbrSandboxStep(QWidget* parent = nullptr);
    void setProfile(const FbrSettingsModel& profile);
    void setStacked(bool stacked);
    bool isTesting() const { return m_testing; }

private:
    QCoro::Task<> runTest();

    QLabel* m_chip;
    KitButton* m_run;
    QHBoxLayout* m_row;
    bool m_testing = false;
};

} // namespace tv
