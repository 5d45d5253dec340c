#pragma once
// Step 5 of the wizard: the POS registration id and bearer token the authority issued, the
// environment in use, and the activation of production. The stored token is never shown back:
// an empty token field keeps it.
#include "features/tax_authority/models/fbr_settings_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <optional>

class QBoxLayout;
class QLabel;

namespace tv {

class KitButton;
class LabeledField;

class FbrProductionStep : public QWidget {
    Q_OBJECT
public:
    explicit FbrProductionStep(QWidget* parent = nullptr);
    void setProfile(const FbrSettingsModel& profile);
    void setStacked(bool stacked);

    // Why a typed POS id can't be activated (translated), or nothing.
    static std::optional<QString> posIdRefusal(const QString& posId);

private:
    QCoro::Task<> activate();

    LabeledField* m_posId;
    LabeledField* m_token;
    QLabel* m_tokenNote;
    QList<KitButton*> m_modes;
    KitButton* m_activate;
    QBoxLayout* m_fieldRow;
    QBoxLayout* m_buttonRow;
};

} // namespace tv
