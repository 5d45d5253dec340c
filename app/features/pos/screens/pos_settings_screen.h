#pragma once
// "POS & Receipt Settings" at "/pos-settings": how the counter behaves, the default tax rate,
// rounding, quick-cash amounts, the receipt switches and notes, and the way to the printer
// studio. Switches and drop-downs are saved as they change, the text fields by "Save"; each save
// reaches the business's other counters.
#include <QtWidgets/QWidget>

namespace tv {

class PosSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PosSettingsScreen(QWidget* parent = nullptr);
};

} // namespace tv
