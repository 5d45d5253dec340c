#pragma once
// Step 2 of the wizard: the five conditions of the tier-1 assessment, each saved as it is ticked,
// and the verdict they give.
#include "features/tax_authority/models/fbr_settings_model.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QCheckBox;
class QLabel;

namespace tv {

class FbrEligibilityStep : public QWidget {
    Q_OBJECT
public:
    explicit FbrEligibilityStep(QWidget* parent = nullptr);
    void setProfile(const FbrSettingsModel& profile);
    const QList<QCheckBox*>& rows() const { return m_rows; }

private:
    QList<QCheckBox*> m_rows;
    QLabel* m_verdict;
};

} // namespace tv
