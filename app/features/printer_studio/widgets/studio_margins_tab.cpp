#include "studio_margins_tab.h"

#include "l10n/translate.h"

#include "stepper_slider_row.h"
#include "studio_section_box.h"
#include "studio_switch_row.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

using Model = PrinterStudioSettingsModel;

const QString kCustomPreset = QStringLiteral("custom");
const QString kRollOn = QStringLiteral("ON: Single continuous roll paper cut dynamically at content end.");
const QString kRollOff = QStringLiteral("OFF: Fixed multi-page sheets (A4 / A5 / Letter) — auto-paginates ALL items across Page 1..N!");

QString millimetres(double mm)
{
    return studioNumber(mm, 1) + QStringLiteral(" mm");
}

QString headWidthChip(const Model& p)
{
    const long dots = std::lround(p.effectivePrintableWidthMm() * 8);
    return translate(QStringLiteral("%1 (%2 dots)")).arg(millimetres(p.printableWidthMm), QString::number(dots));
}

StepperSliderRow::Range headWidthRange(double paperWidthMm)
{
    // A stored paper narrower than the head's minimum leaves the row a one-point range; the row
    // is disabled then, so nothing wider than the paper can be written from it.
    const double maximum = std::max(StudioMarginsTab::kMinHeadWidthMm, paperWidthMm);
    return {StudioMarginsTab::kMinHeadWidthMm, maximum, StudioMarginsTab::headWidthDivisions(paperWidthMm), 0.5};
}

} // namespace

int StudioMarginsTab::headWidthDivisions(double paperWidthMm)
{
    return std::clamp(int(std::lround((paperWidthMm - kMinHeadWidthMm) * 2)), 1, 300);
}

double StudioMarginsTab::storedCutLength(double sliderMm)
{
    return sliderMm < 20 ? 0 : sliderMm;
}

QString StudioMarginsTab::cutLengthChip(double cutMm)
{
    if (cutMm > 20)
        return translate(QStringLiteral("%1 mm (Multi-Cut)")).arg(studioNumber(cutMm, 0));
    return translate(QStringLiteral("Auto Continuous"));
}

QString StudioMarginsTab::safeAreaText(const Model& p)
{
    return translate(QStringLiteral("Effective Safe Print Area: %1 mm (Paper %2 - L %3 - R %4). For 80mm thermal rolls, keeping "
                                    "Effective Width <= 72 mm eliminates left/right clipping!"))
        .arg(studioNumber(p.effectivePrintableWidthMm(), 1), studioNumber(p.paperWidthMm, 1), studioNumber(p.leftMarginMm, 1),
             studioNumber(p.rightMarginMm, 1));
}

StudioMarginsTab::StudioMarginsTab(QWidget* parent) : QScrollArea(parent)
{
    setObjectName("StudioMarginsTab");
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* content = new QWidget(this);
    content->setObjectName("studioMarginsContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    // Paper size and feed mode.
    auto* paper = new StudioSectionBox(QStringLiteral("Paper Size & Feed Mode"), content);
    paper->setObjectName("studioPaperSection");
    m_roll = paper->addSwitch("studioRollMode", QStringLiteral("Continuous Thermal Roll Mode"), kRollOn);
    connect(m_roll, &StudioSwitchRow::toggled, this, [this](bool on) {
        write([on](Model& p) {
            p.isContinuousRoll = on;
            p.activePresetId = kCustomPreset;
        });
    });
    m_shows.push_back([this](const Model& p) {
        m_roll->setChecked(p.isContinuousRoll);
        m_roll->setSubtitle(p.isContinuousRoll ? kRollOn : kRollOff);
    });

    m_paperWidth = paper->addSlider("studioPaperWidth", QStringLiteral("Paper Total Width (mm)"), {44, 230, 186, 1});
    connect(m_paperWidth, &StepperSliderRow::changed, this, [this](double mm) {
        write([mm](Model& p) {
            p.paperWidthMm = mm;
            p.printableWidthMm = std::clamp(p.printableWidthMm, kMinHeadWidthMm, std::max(kMinHeadWidthMm, mm));
            p.activePresetId = kCustomPreset;
        });
    });
    m_shows.push_back([this](const Model& p) { m_paperWidth->setValue(p.paperWidthMm, millimetres(p.paperWidthMm)); });

    m_headWidth = paper->addSlider("studioHeadWidth", QStringLiteral("Printer Head Printable Width (mm)"), headWidthRange(80));
    connect(m_headWidth, &StepperSliderRow::changed, this, [this](double mm) {
        write([mm](Model& p) {
            p.printableWidthMm = mm;
            p.activePresetId = kCustomPreset;
        });
    });
    m_shows.push_back([this](const Model& p) {
        m_headWidth->setRange(headWidthRange(p.paperWidthMm));
        m_headWidth->setValue(p.printableWidthMm, headWidthChip(p));
        m_headWidth->setEnabled(p.paperWidthMm >= kMinHeadWidthMm);
        m_headWidth->setVisible(p.isContinuousRoll);
    });

    m_cutLength = paper->addSlider("studioCutLength", QStringLiteral("Fixed Cut Length (mm, 0 = Auto Full Bill)"), {0, 400, 80, 5});
    connect(m_cutLength, &StepperSliderRow::changed, this, [this](double mm) {
        write([mm](Model& p) { p.fixedRollHeightMm = storedCutLength(mm); });
    });
    m_shows.push_back([this](const Model& p) {
        m_cutLength->setValue(p.fixedRollHeightMm, cutLengthChip(p.fixedRollHeightMm));
        m_cutLength->setVisible(p.isContinuousRoll);
    });

    m_sheetHeight = paper->addSlider("studioSheetHeight", QStringLiteral("Sheet Page Height (mm)"), {100, 450, 175, 2});
    connect(m_sheetHeight, &StepperSliderRow::changed, this, [this](double mm) {
        write([mm](Model& p) {
            p.paperHeightMm = mm;
            p.activePresetId = kCustomPreset;
        });
    });
    m_shows.push_back([this](const Model& p) {
        m_sheetHeight->setValue(p.paperHeightMm, millimetres(p.paperHeightMm));
        m_sheetHeight->setVisible(!p.isContinuousRoll);
    });

    m_safeArea = textLabel(QString(), "bodySmall", paper);
    m_safeArea->setObjectName("studioSafeAreaInfo");
    m_safeArea->setTextFormat(Qt::PlainText);
    m_safeArea->setWordWrap(true);
    paper->addRow(m_safeArea);
    const auto restyleInfo = [this] {
        const QColor accent = KitTheme::colors().primary;
        m_safeArea->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 8px; padding: 8px; }")
                                      .arg(KitTheme::rgba(accent, 0.08), KitTheme::rgba(accent, 0.35)));
    };
    restyleInfo();
    KitTheme::follow(m_safeArea, restyleInfo);
    m_shows.push_back([this](const Model& p) { m_safeArea->setText(safeAreaText(p)); });
    column->addWidget(paper);

    // The four margins and the feed before the cutter.
    auto* margins = new StudioSectionBox(QStringLiteral("4-Side Hardware Margins & Bottom Feed"), content);
    margins->setObjectName("studioMarginsSection");
    struct Margin {
        const char* name;
        const char* label;
        double Model::*field;
        double maximum;
        int divisions;
    };
    const Margin rows[] = {
        {"studioLeftMargin", "Left Margin (mm)", &Model::leftMarginMm, 25, 50},
        {"studioRightMargin", "Right Margin (mm)", &Model::rightMarginMm, 25, 50},
        {"studioTopMargin", "Top Margin (mm)", &Model::topMarginMm, 25, 50},
        {"studioBottomMargin", "Bottom Margin (mm)", &Model::bottomMarginMm, 25, 50},
        {"studioBottomFeed", "Bottom Paper Feed Before Cut (mm)", &Model::bottomFeedMm, 35, 70},
    };
    for (const Margin& m : rows) {
        StepperSliderRow* row = margins->addSlider(m.name, QString::fromUtf8(m.label), {0, m.maximum, m.divisions, 0.5});
        const auto field = m.field;
        connect(row, &StepperSliderRow::changed, this, [this, field](double mm) { write([field, mm](Model& p) { p.*field = mm; }); });
        m_shows.push_back([row, field](const Model& p) { row->setValue(p.*field, millimetres(p.*field)); });
        if (field == &Model::bottomFeedMm)
            m_bottomFeed = row;
    }
    m_shows.push_back([this](const Model& p) { m_bottomFeed->setVisible(p.isContinuousRoll); });
    column->addWidget(margins);
    column->addStretch(1);
    setWidget(content);

    setProfile(m_profile);
}

void StudioMarginsTab::setProfile(const Model& profile)
{
    m_profile = profile;
    for (const auto& show : m_shows)
        show(m_profile);
}

void StudioMarginsTab::write(const std::function<void(Model&)>& change)
{
    Model next = m_profile;
    change(next);
    emit edited(next);
}

} // namespace tv

#include "moc_studio_margins_tab.cpp"
