#include "studio_columns_tab.h"

#include "l10n/translate.h"

#include "stepper_slider_row.h"
#include "studio_section_box.h"
#include "studio_switch_row.h"

#include <QtWidgets/QBoxLayout>

#include <cmath>

namespace tv {

namespace {

using Model = PrinterStudioSettingsModel;

struct NumberRow {
    const char* name;
    const char* label;
    double Model::*field;
    StepperSliderRow::Range range;
};

struct SwitchRow {
    const char* name;
    const char* label;
    const char* subtitle; // null: none
    bool Model::*field;
};

QString points(double pt)
{
    return studioNumber(pt, 1) + QStringLiteral(" pt");
}

} // namespace

int StudioColumnsTab::columnShare(int flex, const Model& p)
{
    const int sum = p.itemColFlex + p.qtyColFlex + p.rateColFlex + p.amountColFlex;
    return int(std::round(double(flex) / (sum == 0 ? 1 : sum) * 100));
}

StudioColumnsTab::StudioColumnsTab(QWidget* parent) : QScrollArea(parent)
{
    setObjectName("StudioColumnsTab");
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* content = new QWidget(this);
    content->setObjectName("studioColumnsContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    const auto addNumbers = [this](StudioSectionBox* box, std::initializer_list<NumberRow> rows, const std::function<QString(double)>& chip) {
        for (const NumberRow& r : rows) {
            StepperSliderRow* row = box->addSlider(r.name, QString::fromUtf8(r.label), r.range);
            const auto field = r.field;
            connect(row, &StepperSliderRow::changed, this, [this, field](double v) { write([field, v](Model& p) { p.*field = v; }); });
            m_shows.push_back([row, field, chip](const Model& p) { row->setValue(p.*field, chip(p.*field)); });
        }
    };
    const auto addSwitches = [this](StudioSectionBox* box, std::initializer_list<SwitchRow> rows) {
        for (const SwitchRow& r : rows) {
            StudioSwitchRow* row = box->addSwitch(r.name, QString::fromUtf8(r.label),
                                                  r.subtitle ? std::optional<QString>(QString::fromUtf8(r.subtitle)) : std::nullopt);
            const auto field = r.field;
            connect(row, &StudioSwitchRow::toggled, this, [this, field](bool on) { write([field, on](Model& p) { p.*field = on; }); });
            m_shows.push_back([row, field](const Model& p) { row->setChecked(p.*field); });
        }
    };

    // Column proportions and gaps.
    auto* table = new StudioSectionBox(QStringLiteral("Table Column Proportions & Gap (Prevents Number Clipping)"), content);
    table->setObjectName("studioColumnsSection");
    struct FlexRow {
        const char* name;
        const char* label;
        int Model::*field;
        StepperSliderRow::Range range;
    };
    const FlexRow flexes[] = {
        {"studioItemColumn", "Item Name Column (%1%)", &Model::itemColFlex, {20, 65, 45, 1}},
        {"studioQtyColumn", "Qty Column (%1%)", &Model::qtyColFlex, {8, 25, 17, 1}},
        {"studioRateColumn", "Rate Column (%1%)", &Model::rateColFlex, {12, 35, 23, 1}},
        {"studioAmountColumn", "Amount Column (%1%)", &Model::amountColFlex, {15, 40, 25, 1}},
    };
    for (const FlexRow& f : flexes) {
        // "Item Name Column (%1%)": the share follows the four flexes.
        const QString label = QString::fromUtf8(f.label);
        StepperSliderRow* row = table->addSlider(f.name, label.arg(columnShare(38, Model())), f.range);
        const auto field = f.field;
        // A flex is a whole number: the slider's and the buttons' value rounded.
        connect(row, &StepperSliderRow::changed, this,
                [this, field](double v) { write([field, v](Model& p) { p.*field = int(std::lround(v)); }); });
        m_shows.push_back([row, field, label](const Model& p) {
            const QString share = QString::number(columnShare(p.*field, p));
            row->setLabel(translate(label).arg(share));
            row->setValue(p.*field, QString::number(p.*field) + QStringLiteral(" (") + share + QStringLiteral("%)"));
        });
    }
    addNumbers(table,
               {{"studioColumnGap", "Column Gap Spacing (pt)", &Model::columnGapPt, {0.5, 12, 23, 0.5}},
                {"studioRowPadding", "Row Vertical Padding (pt)", &Model::rowVerticalPaddingPt, {0.5, 6, 11, 0.5}}},
               points);
    addSwitches(table, {{"studioWrapItemName", "Wrap Long Item Names cleanly",
                         "Prevents long product names from pushing Qty/Rate/Amount off right margin", &Model::wrapItemName}});
    column->addWidget(table);

    // Type, border and overall scale.
    auto* type = new StudioSectionBox(QStringLiteral("Typography, Borders & Overall Scale"), content);
    type->setObjectName("studioTypographySection");
    addNumbers(type,
               {{"studioHeaderFont", "Store Header Font Size (pt)", &Model::headerFontSizePt, {8, 24, 32, 0.5}},
                {"studioBodyFont", "Body / Item Font Size (pt)", &Model::bodyFontSizePt, {5.5, 16, 21, 0.5}},
                {"studioFooterFont", "Footer / Note Font Size (pt)", &Model::footerFontSizePt, {5.5, 14, 17, 0.5}}},
               points);
    addNumbers(type, {{"studioContentScale", "Content Zoom / Scale", &Model::contentScale, {0.75, 1.25, 20, 0.05}}},
               [](double scale) { return studioNumber(scale * 100, 0) + QStringLiteral("%"); });
    addSwitches(type, {{"studioOuterBorder", "Draw Outer Border Box", "Keep OFF on thermal printers so side margins never clip border lines",
                        &Model::showOuterBorder},
                       {"studioMonospace", "Use Monospace Receipt Font (Courier)", nullptr, &Model::useMonospaceFont}});
    column->addWidget(type);
    column->addStretch(1);
    setWidget(content);

    setProfile(m_profile);
}

void StudioColumnsTab::setProfile(const Model& profile)
{
    m_profile = profile;
    for (const auto& show : m_shows)
        show(m_profile);
}

void StudioColumnsTab::write(const std::function<void(Model&)>& change)
{
    Model next = m_profile;
    change(next);
    emit edited(next);
}

} // namespace tv

#include "moc_studio_columns_tab.cpp"
