#pragma once
// A wizard card of radio rows, each a title with a line under it: the integrator (step 3) and the
// default invoice mode (card 6). The stored value shows as chosen; a choice is saved at once.
#include "features/tax_authority/models/fbr_settings_model.h"

#include "core/widgets/icons.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <functional>

class QButtonGroup;
class QRadioButton;

namespace tv {

struct FbrChoice {
    QString value;
    const char* title;
    const char* subtitle;
};

class FbrChoiceStep : public QWidget {
    Q_OBJECT
public:
    struct Params {
        int number;
        IconKind icon;
        const char* title;
        const char* intro;
        QList<FbrChoice> choices;
        std::function<QString(const FbrSettingsModel&)> stored;
        std::function<QCoro::Task<bool>(QString value)> choose;
    };
    FbrChoiceStep(Params params, QWidget* parent = nullptr);
    void setProfile(const FbrSettingsModel& profile);
    const QList<QRadioButton*>& rows() const { return m_rows; }

    static FbrChoiceStep* integratorStep(QWidget* parent);
    static FbrChoiceStep* defaultModeStep(QWidget* parent);

private:
    Params m_params;
    QButtonGroup* m_group;
    QList<QRadioButton*> m_rows;
};

} // namespace tv
