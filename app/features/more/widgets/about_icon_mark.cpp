/*
 * Draws one icon as a fixed-size widget that lets mouse events through to what lies beneath, and
 * builds heading rows from two such marks around a title.
 */
#include "about_icon_mark.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

AboutIconMark::AboutIconMark(IconKind icon, int side, QWidget* parent) : QWidget(parent), m_icon(icon)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The fallback colour is looked up in paintEvent, so a theme change needs only a repaint.
    KitTheme::follow(this, [this] { update(); });
}

void AboutIconMark::setColour(std::optional<QColor> colour)
{
    m_colour = colour;
    update();
}

void AboutIconMark::setIcon(IconKind icon)
{
    m_icon = icon;
    update();
}

void AboutIconMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintIcon(p, m_icon, QRectF(rect()), m_colour.value_or(KitTheme::colors().bodyMedium));
}

QWidget* aboutHeadingRow(IconKind icon, const QString& title, const char* objectName, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QLatin1String(objectName));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 0, 4, 0);
    line->setSpacing(8);
    auto* mark = new AboutIconMark(icon, 20, row);
    mark->setColour(KitTheme::colors().primary);
    // setColour stores a fixed value, so the primary colour has to be set again when the theme
    // changes; otherwise the mark would keep the old theme's.
    KitTheme::follow(mark, [mark] { mark->setColour(KitTheme::colors().primary); });
    line->addWidget(mark);
    QLabel* text = textLabel(title, "bodyLarge", row);
    text->setObjectName(QLatin1String(objectName) + QStringLiteral("Title"));
    text->setStyleSheet(QStringLiteral("font-weight: 700;"));
    // The stretch gives the title all spare width and holds the arrow at the row's far end.
    line->addWidget(text, 1);
    line->addWidget(new AboutIconMark(IconKind::arrowDown, 18, row));
    return row;
}

} // namespace tv

#include "moc_about_icon_mark.cpp"
