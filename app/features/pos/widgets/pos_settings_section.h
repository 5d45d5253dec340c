#pragma once
// One section card of the POS settings screen: its icon and title over its controls, each row
// added in the order shown.
#include "core/widgets/icons.h"
#include "core/widgets/labeled_field.h"

#include <QtWidgets/QFrame>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace tv {

class ToggleSwitch;
struct PosSettingsDropDown;
struct PosSettingsSwitch;

class PosSettingsSection : public QFrame {
    Q_OBJECT
public:
    PosSettingsSection(IconKind icon, const QString& title, QWidget* parent = nullptr);

    // A titled row with the switch at its trailing end.
    ToggleSwitch* addSwitch(const PosSettingsSwitch& option);
    // A label over the drop-down of the option's choices, each carrying its code.
    QComboBox* addDropDown(const PosSettingsDropDown& option);
    LabeledField* addField(LabeledField::Params params, const char* objectName);

    QLabel* titleLabel() const { return m_title; }

protected:
    // A switch reached by Tab shades its row: the switch itself draws no focus mark.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();

    IconKind m_iconKind;
    QLabel* m_icon;
    QLabel* m_title;
    QVBoxLayout* m_rows;
};

} // namespace tv
