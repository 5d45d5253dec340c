#include "studio_switch_row.h"

#include "core/widgets/text_label.h"
#include "core/widgets/toggle_switch.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

StudioSwitchRow::StudioSwitchRow(const char* objectName, const QString& title, std::optional<QString> subtitle, QWidget* parent)
    : QWidget(parent), m_title(textLabel(translate(title), "bodyMedium", this)), m_toggle(new ToggleSwitch(this))
{
    setObjectName(QLatin1String(objectName) + QStringLiteral("Row"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 1, 0, 1);
    line->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(QLatin1String(objectName) + QStringLiteral("Title"));
    texts->addWidget(m_title);
    if (subtitle) {
        m_subtitle = textLabel(translate(*subtitle), "bodySmall", this);
        m_subtitle->setTextFormat(Qt::PlainText);
        m_subtitle->setObjectName(QLatin1String(objectName) + QStringLiteral("Subtitle"));
        texts->addWidget(m_subtitle);
    }
    m_toggle->setObjectName(QLatin1String(objectName));
    m_toggle->setCheckable(true);
    m_toggle->setAccessibleName(m_title->text());
    line->addLayout(texts, 1);
    line->addWidget(m_toggle, 0, Qt::AlignVCenter);
    // clicked, not toggled: a value shown from the profile is no edit.
    connect(m_toggle, &ToggleSwitch::clicked, this, &StudioSwitchRow::toggled);
}

bool StudioSwitchRow::isChecked() const
{
    return m_toggle->isChecked();
}

void StudioSwitchRow::setChecked(bool on)
{
    // Not blocked: the switch slides its knob on its own toggled(); only clicked() is an edit.
    m_toggle->setChecked(on);
}

void StudioSwitchRow::setSubtitle(const QString& text)
{
    if (m_subtitle)
        m_subtitle->setText(translate(text));
}

} // namespace tv

#include "moc_studio_switch_row.cpp"
