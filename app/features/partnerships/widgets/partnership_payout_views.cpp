/*
 * Gives the payout lists their shared look: a palette, a card frame and labels. The palette
 * functions read the theme at each call and store nothing. The frame restyles itself on a change
 * of theme, but a painted label keeps its colour until its owner paints it again.
 */
#include "partnership_payout_views.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"

#include <QtWidgets/QLabel>

namespace tv {

namespace payout_colours {

QColor teal()
{
    return KitTheme::isDark() ? QColor(0x2D, 0xD4, 0xBF) : QColor(0x0D, 0x94, 0x88);
}

QColor green()
{
    return KitTheme::isDark() ? QColor(0x4A, 0xDE, 0x80) : QColor(0x16, 0xA3, 0x4A);
}

QColor red()
{
    return KitTheme::colors().error;
}

QColor orange()
{
    return KitTheme::isDark() ? QColor(0xFB, 0x92, 0x3C) : QColor(0xEA, 0x58, 0x0C);
}

QColor grey()
{
    return KitTheme::colors().bodyMedium;
}

} // namespace payout_colours

PayoutCardFrame::PayoutCardFrame(const char* name, QWidget* parent) : QFrame(parent)
{
    setObjectName(QLatin1String(name));
    setAttribute(Qt::WA_StyledBackground, true);
    // The object name doubles as the style selector, so the border stays on the frame and is not
    // passed to its children. The lambda keeps its own copy, so the object name must not change
    // later.
    const QString selector = QLatin1Char('#') + objectName();
    const auto restyle = [this, selector] {
        const ThemeColors& c = KitTheme::colors();
        setStyleSheet(QStringLiteral("%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                          .arg(selector, c.card.name(), KitTheme::rgba(c.fieldBorder, 0.8)));
    };
    restyle();
    KitTheme::follow(this, restyle);
}

QLabel* payoutCardLabel(const char* name, const char* look, QWidget* parent, Qt::Alignment alignment)
{
    QLabel* label = textLabel(QString(), look, parent, alignment);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    return label;
}

// Replaces the label's whole style sheet. Repainting without bold therefore drops an earlier bold
// weight.
void paintPayoutLabel(QLabel* label, const QColor& colour, bool bold)
{
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;%2")
                             .arg(colour.name(), bold ? QStringLiteral(" font-weight: bold;") : QString()));
}

} // namespace tv

#include "moc_partnership_payout_views.cpp"
