#pragma once
// A row of the settings tab, its status dialog and its currency sheet, pressed as a whole (its
// labels and marks inside let the press through), and the thin divider between such rows.
#include <QtWidgets/QAbstractButton>

class QFrame;

namespace tv {

class PartnershipSettingsRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit PartnershipSettingsRow(QWidget* parent = nullptr);

protected:
    // The hover and the chosen (checked) tint behind the row's own widgets.
    void paintEvent(QPaintEvent* event) override;
};

QFrame* partnershipSettingsDivider(QWidget* parent);

} // namespace tv
