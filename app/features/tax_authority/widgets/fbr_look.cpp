#include "fbr_look.h"

#include "core/widgets/kit_theme.h"

#include <QtWidgets/QLabel>

namespace tv::fbr_look {

QString boxStyle(const QString& objectName, const QColor& colour)
{
    const double fill = KitTheme::isDark() ? 0.22 : 0.08;
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
        .arg(objectName, KitTheme::rgba(colour, fill), KitTheme::rgba(colour, 0.55));
}

QString cardStyle(const QString& objectName)
{
    const ThemeColors& c = KitTheme::colors();
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
        .arg(objectName, c.card.name(), c.fieldBorder.name());
}

void paintBadge(QLabel* badge, const QColor& colour)
{
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 2px 8px;"
                                        " font-weight: bold; font-size: 11px; }")
                             .arg(colour.name(), KitTheme::rgba(colour, KitTheme::isDark() ? 0.3 : 0.14)));
}

QLabel* badge(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    paintBadge(label, colour);
    return label;
}

} // namespace tv::fbr_look
