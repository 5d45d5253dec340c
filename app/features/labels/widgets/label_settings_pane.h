#pragma once
// The half of the label studio that edits the business's label settings: the preset, the default
// barcode type, page mode and columns, label size, gap and type size, the elements a label shows,
// the price prefix and a footer line. Each change is reported at once as the whole new settings.
#include "features/labels/models/barcode_settings_model.h"

#include <QtWidgets/QWidget>

class QComboBox;
class QLabel;
class QSlider;

namespace tv {

class KitButton;
class LabeledField;
class StudioSwitchRow;

class LabelSettingsPane : public QWidget {
    Q_OBJECT
public:
    explicit LabelSettingsPane(QWidget* parent = nullptr);

    // Shows the stored settings; the two text fields keep what was typed in them.
    void setSettings(const BarcodeSettingsModel& settings);
    // Fills the price-prefix and footer fields from the stored settings (once per visit).
    void fillTexts(const BarcodeSettingsModel& settings);

    QSlider* widthSlider() const { return m_width; }
    QSlider* heightSlider() const { return m_height; }
    QSlider* gapSlider() const { return m_gap; }
    QSlider* fontSlider() const { return m_font; }

signals:
    // The settings as they were shown, with the user's change.
    void edited(const BarcodeSettingsModel& settings);

private:
    QWidget* buildGeometryCard();
    QWidget* buildElementsCard();
    void edit(const std::function<void(BarcodeSettingsModel&)>& change);

    BarcodeSettingsModel m_settings;
    bool m_showing = false;
    QComboBox* m_preset = nullptr;
    QComboBox* m_symbology = nullptr;
    QList<KitButton*> m_modes;
    QWidget* m_columnsRow = nullptr;
    QLabel* m_columnsTitle = nullptr;
    QList<KitButton*> m_columns;
    QLabel* m_sizeTitle = nullptr;
    QSlider* m_width = nullptr;
    QLabel* m_widthValue = nullptr;
    QSlider* m_height = nullptr;
    QLabel* m_heightValue = nullptr;
    QWidget* m_gapRow = nullptr;
    QLabel* m_gapTitle = nullptr;
    QSlider* m_gap = nullptr;
    QLabel* m_gapValue = nullptr;
    QLabel* m_fontTitle = nullptr;
    QSlider* m_font = nullptr;
    StudioSwitchRow* m_businessName = nullptr;
    StudioSwitchRow* m_itemName = nullptr;
    StudioSwitchRow* m_price = nullptr;
    StudioSwitchRow* m_wholesale = nullptr;
    StudioSwitchRow* m_itemCode = nullptr;
    StudioSwitchRow* m_digits = nullptr;
    StudioSwitchRow* m_details = nullptr;
    LabeledField* m_prefix = nullptr;
    LabeledField* m_footer = nullptr;
};

} // namespace tv
