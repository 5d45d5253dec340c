/*
 * Sets up a figure card once and afterwards changes just its text and its colour. The constructor
 * puts the icon and label in one line above the figure and ends in restyle(), which writes the
 * style sheet from m_colour. A later setColour() stores the new colour and goes through the same
 * restyle(). The text is held by the ElidedLabel alone, so the card has no second copy to keep in
 * step.
 */
#include "analytics_kpi_card.h"

#include "core/widgets/elided_label.h"
#include "features/analytics/widgets/analytics_palette.h"

#include <QtGui/QTransform>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

using namespace analytics_palette;

AnalyticsKpiCard::AnalyticsKpiCard(const Look& look, QWidget* parent) : QFrame(parent), m_colour(look.colour)
{
    setObjectName(QStringLiteral("analyticsKpiCard"));
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("analyticsKpiIcon"));
    QPixmap glyph = makeIcon(look.icon, look.colour, 18).pixmap(18, 18);
    // A scale of 1 across and -1 down mirrors the glyph top to bottom.
    if (look.iconFlipped)
        glyph = glyph.transformed(QTransform::fromScale(1, -1));
    icon->setPixmap(glyph);
    head->addWidget(icon);
    auto* label = new QLabel(look.label, this);
    label->setObjectName(QStringLiteral("analyticsKpiLabel"));
    head->addWidget(label, 1);
    column->addLayout(head);

    m_value = new ElidedLabel(QString(), "title", 1, this);
    m_value->setObjectName(QStringLiteral("analyticsKpiValue"));
    // Figures read left to right whatever the language around them.
    m_value->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(m_value);
    restyle();
}

void AnalyticsKpiCard::setValueText(const QString& text)
{
    m_value->setFullText(text);
}

QString AnalyticsKpiCard::valueText() const
{
    return m_value->fullText();
}

void AnalyticsKpiCard::setColour(const QColor& colour)
{
    // The same colour again ends here, which spares Qt parsing and applying an identical style
    // sheet.
    if (colour == m_colour)
        return;
    m_colour = colour;
    restyle();
}

// The colours are baked into the sheet's text, so a new colour means writing all of it again. The
// selectors match the object names set in the constructor; renaming a widget there without its
// selector here would drop its styling.
void AnalyticsKpiCard::restyle()
{
    // The glow: the card's colour faint at the top, fading into the card.
    setStyleSheet(QStringLiteral("#analyticsKpiCard { border: 1px solid %1; border-radius: 14px;"
                                 " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2, stop:1 %3); }"
                                 "#analyticsKpiLabel { color: %4; font-size: 12px; background: transparent; }"
                                 "#analyticsKpiIcon { background: transparent; }"
                                 "#analyticsKpiValue { color: %5; font-size: 18px; font-weight: bold; background: transparent; }")
                      .arg(cssColour(m_colour, 0.45), cssColour(m_colour, 0.16), cssColour(kCard), cssColour(kMuted), cssColour(m_colour)));
}

} // namespace tv

#include "moc_analytics_kpi_card.cpp"
