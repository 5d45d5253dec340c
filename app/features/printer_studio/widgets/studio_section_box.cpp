#include "studio_section_box.h"

#include "studio_switch_row.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

StudioSectionBox::StudioSectionBox(const QString& title, QWidget* parent)
    : QFrame(parent), m_title(textLabel(translate(title), "titleSmall", this)), m_rows(new QVBoxLayout)
{
    setProperty("tvRole", "studioSection");
    setAttribute(Qt::WA_StyledBackground);
    const auto restyle = [this] {
        const ThemeColors& c = KitTheme::colors();
        setStyleSheet(QStringLiteral("QFrame[tvRole=\"studioSection\"] { background: %1; border: 1px solid %2; border-radius: 12px; }")
                          .arg(c.card.name(), c.fieldBorder.name()));
    };
    restyle();
    KitTheme::follow(this, restyle);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    m_title->setObjectName("studioSectionTitle");
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setWeight(QFont::Bold);
    m_title->setFont(bold);
    column->addWidget(m_title);
    m_rows->setSpacing(6);
    column->addLayout(m_rows);
}

void StudioSectionBox::addRow(QWidget* row)
{
    row->setParent(this);
    m_rows->addWidget(row);
}

StudioSwitchRow* StudioSectionBox::addSwitch(const char* objectName, const QString& title, std::optional<QString> subtitle)
{
    auto* row = new StudioSwitchRow(objectName, title, std::move(subtitle), this);
    m_rows->addWidget(row);
    return row;
}

StepperSliderRow* StudioSectionBox::addSlider(const char* objectName, const QString& label, StepperSliderRow::Range range)
{
    auto* row = new StepperSliderRow(objectName, label, range, this);
    m_rows->addWidget(row);
    return row;
}

} // namespace tv

#include "moc_studio_section_box.cpp"
