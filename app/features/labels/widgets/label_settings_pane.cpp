/*
 * Edits the barcode-label settings through presets, chips, sliders, switches and text fields. A
 * change is made on a copy of m_settings and sent out through edited; the pane's own state moves
 * on when the owner hands settings back through setSettings. Filling the controls sets off the
 * same signals as a user's change, so m_showing is raised meanwhile to hold them back. The two
 * text fields are filled apart from the rest, by fillTexts.
 */
#include "label_settings_pane.h"

#include "features/labels/models/barcode_label_preset.h"
#include "features/printer_studio/widgets/studio_section_box.h"
#include "features/printer_studio/widgets/studio_switch_row.h"

#include "core/utils/bidi_text.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// The code is what is stored in the settings; the text is the English source that is translated
// for display.
struct SymbologyChoice {
    const char* code;
    const char* text;
};
// The first entry is also the fallback that setSettings shows for a stored code not in this table.
constexpr SymbologyChoice kSymbologies[] = {
    {"CODE128", "Code 128 (Universal)"}, {"EAN13", "EAN-13 (Retail 13-digit)"}, {"EAN8", "EAN-8 (Compact 8-digit)"},
    {"CODE39", "Code 39 (Alphanumeric)"}, {"UPCA", "UPC-A (12-digit)"},       {"QR", "QR Code (2D)"},
};

// A slider on the divisions of a range; a stored value outside it shows at the nearer end.
struct SliderRange {
    double minimum;
    double maximum;
    int divisions;
    // Division 5 of the width range is 25 + 85 × 5 / 17 = 50 mm. The sum is done in doubles, so
    // nothing is cut by integer division.
    double at(int division) const { return minimum + (maximum - minimum) * division / divisions; }
    int divisionOf(double value) const
    {
        // Held inside the range first, so the result stays between 0 and the number of divisions.
        // A width of 52 gives 5.4 and lands on division 5, which stands for 50; 120 lands on 17,
        // the end.
        const double held = std::clamp(value, minimum, maximum);
        return int(std::lround((held - minimum) / (maximum - minimum) * divisions));
    }
};
// The steps work out at 5 mm for the width, 3 mm for the height, and 0.5 for the gap and the font.
// Changing a limit without its division count changes the step.
constexpr SliderRange kWidth{25, 110, 17};
constexpr SliderRange kHeight{13, 70, 19};
constexpr SliderRange kGap{0, 12, 24};
constexpr SliderRange kFont{5, 14, 18};

QSlider* slider(const char* objectName, const SliderRange& range, QWidget* parent)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(objectName);
    // QSlider holds whole numbers, so its value is the division and SliderRange turns it into the
    // real measure.
    s->setRange(0, range.divisions);
    // A click beside the handle moves one division rather than Qt's default of ten, which would
    // cross half the range or more.
    s->setPageStep(1);
    s->setMinimumHeight(28);
    return s;
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

LabelSettingsPane::LabelSettingsPane(QWidget* parent) : QWidget(parent)
{
    setObjectName("labelSettingsPane");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    column->addWidget(buildGeometryCard());
    column->addWidget(buildElementsCard());
    column->addStretch(1);
}

QWidget* LabelSettingsPane::buildGeometryCard()
{
    auto* box = new StudioSectionBox(QStringLiteral("Label Preset & Paper Geometry"), this);
    box->setObjectName("labelGeometryCard");

    box->addRow(textLabel(translate(QStringLiteral("Thermal & A4 Label Presets")), "labelMedium", box));
    m_preset = new QComboBox(box);
    m_preset->setObjectName("labelPreset");
    m_preset->setMinimumHeight(40);
    // The box is sized for 14 characters, so a long preset name cannot force the pane wider.
    m_preset->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_preset->setMinimumContentsLength(14);
    for (const BarcodeLabelPreset& preset : BarcodeLabelPreset::builtIn())
        m_preset->addItem(translate(preset.displayName), preset.id);
    box->addRow(m_preset);
    // activated comes from a user's choice and not from setCurrentIndex, so this handler needs no
    // m_showing check. An id that find does not know emits nothing.
    connect(m_preset, &QComboBox::activated, this, [this](int index) {
        const auto preset = BarcodeLabelPreset::find(m_preset->itemData(index).toString());
        if (preset)
            emit edited(m_settings.applyPreset(*preset));
    });

    box->addRow(textLabel(translate(QStringLiteral("Default Barcode Type")), "labelMedium", box));
    m_symbology = new QComboBox(box);
    m_symbology->setObjectName("labelSymbology");
    m_symbology->setMinimumHeight(40);
    for (const SymbologyChoice& choice : kSymbologies)
        m_symbology->addItem(translate(QString::fromUtf8(choice.text)), QString::fromLatin1(choice.code));
    box->addRow(m_symbology);
    connect(m_symbology, &QComboBox::activated, this, [this](int index) {
        const QString code = m_symbology->itemData(index).toString();
        // Capturing by reference is fine here because edit runs the change before it returns.
        edit([&](BarcodeSettingsModel& s) { s.defaultSymbology = code; });
    });

    auto* modes = new QWidget(box);
    auto* modesFlow = new FlowLayout(modes, 8, 8);
    const std::pair<const char*, const char*> modeChips[] = {
        {"labelModeThermal", "1-Up Roll"}, {"labelModeDynamic", "Dynamic Length Roll"}, {"labelModeSheet", "A4 Sticker Sheet"}};
    // The order matters: the handlers below use positions 0 to 2, and setSettings matches its own
    // list of modes to the same positions.
    for (const auto& [name, text] : modeChips) {
        KitButton* chip = chipButton(translateLabel(QString::fromUtf8(text)), modes);
        chip->setObjectName(name);
        modesFlow->addWidget(chip);
        m_modes << chip;
    }
    // A tap on the chosen chip saves the same change again, as a tap on any other does.
    connect(m_modes[0], &QPushButton::clicked, this, [this] {
        edit([](BarcodeSettingsModel& s) {
            s.pageMode = BarcodeSettingsModel::kThermalRoll;
            // A mode brings its own defaults along: this one sets a single column, the dynamic
            // roll a 3 mm gap, and the sheet three columns. The columns row is hidden for the
            // sheet, so its count is set by the tap or a preset.
            s.columnsCount = 1;
        });
    });
    connect(m_modes[1], &QPushButton::clicked, this, [this] {
        edit([](BarcodeSettingsModel& s) {
            s.pageMode = BarcodeSettingsModel::kDynamicRoll;
            s.verticalGapMm = 3;
        });
    });
    connect(m_modes[2], &QPushButton::clicked, this, [this] {
        edit([](BarcodeSettingsModel& s) {
            s.pageMode = BarcodeSettingsModel::kA4Sheet;
            s.columnsCount = 3;
        });
    });
    box->addRow(modes);

    m_columnsRow = new QWidget(box);
    m_columnsRow->setObjectName("labelColumnsRow");
    auto* columnsLine = new FlowLayout(m_columnsRow, 8, 6);
    m_columnsTitle = textLabel(QString(), "bodyMedium", m_columnsRow);
    m_columnsTitle->setObjectName("labelColumnsTitle");
    columnsLine->addWidget(m_columnsTitle);
    for (int n = 1; n <= 3; ++n) {
        KitButton* chip = chipButton(QStringLiteral("%1x").arg(n), m_columnsRow);
        chip->setObjectName(QStringLiteral("labelColumns%1").arg(n));
        columnsLine->addWidget(chip);
        m_columns << chip;
        // n is copied into both lambdas, since the loop variable is gone by the time of a click.
        connect(chip, &QPushButton::clicked, this, [this, n] { edit([n](BarcodeSettingsModel& s) { s.columnsCount = n; }); });
    }
    box->addRow(m_columnsRow);

    m_sizeTitle = textLabel(QString(), "bodyMedium", box);
    m_sizeTitle->setObjectName("labelSizeTitle");
    box->addRow(m_sizeTitle);
    // Puts a slider and its reading on one row. The label goes out through the reference to the
    // member pointer, so setSettings can write to it, and its name is the slider's plus "Value".
    const auto sliderLine = [box](QSlider* s, QLabel*& value) {
        auto* line = new QWidget(box);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(s, 1);
        value = textLabel(QString(), "labelMedium", line);
        value->setObjectName(s->objectName() + QStringLiteral("Value"));
        value->setMinimumWidth(84);
        row->addWidget(value);
        box->addRow(line);
        return line;
    };
    m_width = slider("labelWidthSlider", kWidth, box);
    sliderLine(m_width, m_widthValue);
    // valueChanged also fires when setSettings moves the handle; edit drops those calls while
    // m_showing is up.
    connect(m_width, &QSlider::valueChanged, this, [this](int d) {
        edit([d](BarcodeSettingsModel& s) { s.labelWidthMm = kWidth.at(d); });
    });
    m_height = slider("labelHeightSlider", kHeight, box);
    sliderLine(m_height, m_heightValue);
    connect(m_height, &QSlider::valueChanged, this, [this](int d) {
        edit([d](BarcodeSettingsModel& s) { s.labelHeightMm = kHeight.at(d); });
    });

    // Built by hand rather than with sliderLine, so that title, slider and reading share one
    // parent and can be hidden together.
    m_gapRow = new QWidget(box);
    m_gapRow->setObjectName("labelGapRow");
    auto* gapColumn = new QVBoxLayout(m_gapRow);
    gapColumn->setContentsMargins(0, 0, 0, 0);
    m_gapTitle = textLabel(QString(), "bodyMedium", m_gapRow);
    m_gapTitle->setObjectName("labelGapTitle");
    gapColumn->addWidget(m_gapTitle);
    auto* gapLine = new QHBoxLayout;
    m_gap = slider("labelGapSlider", kGap, m_gapRow);
    gapLine->addWidget(m_gap, 1);
    m_gapValue = textLabel(QString(), "labelMedium", m_gapRow);
    m_gapValue->setObjectName("labelGapSliderValue");
    m_gapValue->setMinimumWidth(84);
    gapLine->addWidget(m_gapValue);
    gapColumn->addLayout(gapLine);
    box->addRow(m_gapRow);
    connect(m_gap, &QSlider::valueChanged, this, [this](int d) { edit([d](BarcodeSettingsModel& s) { s.verticalGapMm = kGap.at(d); }); });

    m_fontTitle = textLabel(QString(), "bodyMedium", box);
    m_fontTitle->setObjectName("labelFontTitle");
    box->addRow(m_fontTitle);
    m_font = slider("labelFontSlider", kFont, box);
    box->addRow(m_font);
    connect(m_font, &QSlider::valueChanged, this, [this](int d) { edit([d](BarcodeSettingsModel& s) { s.fontSizePt = kFont.at(d); }); });
    return box;
}

QWidget* LabelSettingsPane::buildElementsCard()
{
    auto* box = new StudioSectionBox(QStringLiteral("Visible Elements on Label"), this);
    box->setObjectName("labelElementsCard");
    // Ties a switch to one boolean of the settings through a member pointer, so a further plain
    // flag needs one line here and one in setSettings.
    const auto flag = [this, box](const char* name, const char* title, bool BarcodeSettingsModel::*field) {
        StudioSwitchRow* row = box->addSwitch(name, QString::fromUtf8(title));
        connect(row, &StudioSwitchRow::toggled, this, [this, field](bool on) { edit([&](BarcodeSettingsModel& s) { s.*field = on; }); });
        return row;
    };
    m_businessName = flag("labelShowBusinessName", "Business Name", &BarcodeSettingsModel::showBusinessName);
    m_itemName = flag("labelShowItemName", "Product / Item Name", &BarcodeSettingsModel::showItemName);
    m_price = flag("labelShowPrice", "Retail Price", &BarcodeSettingsModel::showPrice);
    m_wholesale = flag("labelShowWholesale", "Wholesale Price (WS)", &BarcodeSettingsModel::showWholesalePrice);
    m_itemCode = flag("labelShowItemCode", "SKU / Item Code", &BarcodeSettingsModel::showItemCode);
    m_digits = flag("labelShowDigits", "Barcode Digits Text", &BarcodeSettingsModel::showBarcodeDigits);
    m_details = box->addSwitch("labelShowDetails", QStringLiteral("Category / Brand / Unit / Rack"));
    // One switch writes four flags together, so turning it either way overwrites any mix of them
    // that was stored.
    connect(m_details, &StudioSwitchRow::toggled, this, [this](bool on) {
        edit([on](BarcodeSettingsModel& s) { s.showCategory = s.showBrand = s.showUnit = s.showRack = on; });
    });

    m_prefix = new LabeledField({.label = translate(QStringLiteral("Price Prefix (e.g. Rs.  or MRP )"))}, box);
    m_prefix->setObjectName("labelPricePrefix");
    box->addRow(m_prefix);
    connect(m_prefix, &LabeledField::textChanged, this, [this](const QString& text) {
        if (!m_showing)
            edit([&](BarcodeSettingsModel& s) { s.pricePrefix = text; });
    });
    m_footer = new LabeledField({.label = translate(QStringLiteral("Custom Footer Line 1 (Optional)"))}, box);
    m_footer->setObjectName("labelFooterLine");
    box->addRow(m_footer);
    connect(m_footer, &LabeledField::textChanged, this, [this](const QString& text) {
        if (!m_showing)
            edit([&](BarcodeSettingsModel& s) { s.customLine1 = text; });
    });
    return box;
}

// The change is applied to a copy, and m_settings keeps its old values. The owner has to return
// the result through setSettings, or the next edit starts from the old settings and loses this
// one.
void LabelSettingsPane::edit(const std::function<void(BarcodeSettingsModel&)>& change)
{
    if (m_showing)
        return;
    BarcodeSettingsModel next = m_settings;
    change(next);
    emit edited(next.stamped());
}

// Separate from setSettings so that settings coming back after a keystroke do not rewrite the
// field being typed in. The owner calls this when the texts themselves come from elsewhere, and it
// leaves m_settings alone.
void LabelSettingsPane::fillTexts(const BarcodeSettingsModel& settings)
{
    m_showing = true;
    m_prefix->setText(settings.pricePrefix);
    m_footer->setText(settings.customLine1.value_or(QString()));
    m_showing = false;
}

void LabelSettingsPane::setSettings(const BarcodeSettingsModel& s)
{
    m_settings = s;
    // Needed because a stored value may lie between two divisions: a width of 52 puts the slider
    // at 50, and without the flag that move would be sent out as an edit to 50.
    m_showing = true;
    // findData answers -1 for a preset name not in the list, and that index leaves the box with
    // nothing chosen. The symbology below falls back to the first entry instead.
    const int preset = m_preset->findData(s.presetName);
    m_preset->setCurrentIndex(preset);
    int symbology = m_symbology->findData(s.defaultSymbology);
    m_symbology->setCurrentIndex(symbology < 0 ? 0 : symbology);

    const QString modes[] = {BarcodeSettingsModel::kThermalRoll, BarcodeSettingsModel::kDynamicRoll, BarcodeSettingsModel::kA4Sheet};
    // Stays -1 for a page mode outside the three, so no position is named as the chosen chip.
    int mode = -1;
    for (int i = 0; i < 3; ++i)
        if (s.pageMode == modes[i])
            mode = i;
    markChosenChip(m_modes, mode);
    const bool roll = s.pageMode == BarcodeSettingsModel::kThermalRoll || s.pageMode == BarcodeSettingsModel::kDynamicRoll;
    m_columnsRow->setVisible(roll);
    m_columnsTitle->setText(translate(QStringLiteral("Labels per Row (Columns): ")) + QString::number(std::clamp(s.columnsCount, 1, 3)));
    // Columns count from 1 and chips from 0, so 2 columns mark position 1. A stored 5 reads as 3
    // in the title but passes -1 here.
    markChosenChip(m_columns, s.columnsCount >= 1 && s.columnsCount <= 3 ? s.columnsCount - 1 : -1);

    // The size keeps its reading order inside an Urdu sentence.
    m_sizeTitle->setText(translate(QStringLiteral("Label Size: "))
                         + bidi_text::leftToRight(QStringLiteral("%1 mm × %2 mm").arg(int(s.labelWidthMm)).arg(int(s.labelHeightMm))));
    m_width->setValue(kWidth.divisionOf(s.labelWidthMm));
    // The reading follows the slider's limits while the size title shows the stored size: a width
    // of 120 reads 120 in the title and 110 beside the slider. Fractions are cut, so 52.7 shows as
    // 52.
    m_widthValue->setText(translate(QStringLiteral("%1 mm W")).arg(int(std::clamp(s.labelWidthMm, kWidth.minimum, kWidth.maximum))));
    m_height->setValue(kHeight.divisionOf(s.labelHeightMm));
    m_heightValue->setText(translate(QStringLiteral("%1 mm H")).arg(int(std::clamp(s.labelHeightMm, kHeight.minimum, kHeight.maximum))));
    // The gap is offered for the dynamic roll and the sheet; in the plain roll mode it is hidden
    // but its stored value stays.
    m_gapRow->setVisible(s.pageMode == BarcodeSettingsModel::kDynamicRoll || s.pageMode == BarcodeSettingsModel::kA4Sheet);
    m_gapTitle->setText(translate(QStringLiteral("Vertical Gap Between Labels: ")) + bidi_text::leftToRight(oneDecimal(s.verticalGapMm) + QStringLiteral(" mm")));
    m_gap->setValue(kGap.divisionOf(s.verticalGapMm));
    m_gapValue->setText(translate(QStringLiteral("%1 mm gap")).arg(oneDecimal(std::clamp(s.verticalGapMm, kGap.minimum, kGap.maximum))));
    m_fontTitle->setText(translate(QStringLiteral("Font Size: ")) + bidi_text::leftToRight(oneDecimal(s.fontSizePt) + QStringLiteral(" pt"))
                         + translate(QStringLiteral(" • Columns: ")) + QString::number(s.columnsCount));
    m_font->setValue(kFont.divisionOf(s.fontSizePt));

    m_businessName->setChecked(s.showBusinessName);
    m_itemName->setChecked(s.showItemName);
    m_price->setChecked(s.showPrice);
    m_wholesale->setChecked(s.showWholesalePrice);
    m_itemCode->setChecked(s.showItemCode);
    m_digits->setChecked(s.showBarcodeDigits);
    m_details->setChecked(s.showsDetails());
    // Lowered last, after the switches, whose toggled signals would otherwise go out as edits. The
    // flag is not counted, so calling fillTexts from inside this method would lower it too early.
    m_showing = false;
}

} // namespace tv

#include "moc_label_settings_pane.cpp"
