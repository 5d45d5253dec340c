/*
 * Paints a pressable row's tint behind its child widgets and builds the thin line that goes
 * between rows. Both take their colours from the theme.
 */
#include "partnership_settings_row.h"

#include "core/theme/app_theme.h"
#include "core/widgets/kit_theme.h"

#include <QtGui/QPainter>
#include <QtWidgets/QFrame>

namespace tv {

PartnershipSettingsRow::PartnershipSettingsRow(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Has Qt repaint the row as the pointer enters or leaves, so the hover tint keeps up.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

void PartnershipSettingsRow::paintEvent(QPaintEvent*)
{
    const ThemeColors& c = KitTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    double alpha = 0;
    // Checked wins over hover and focus: a chosen row under the pointer stays at 0.12, and an idle
    // row paints nothing.
    if (isChecked())
        alpha = 0.12;
    else if (underMouse() || hasFocus())
        alpha = 0.06;
    if (alpha <= 0)
        return;
    QColor tint = c.primary;
    tint.setAlphaF(alpha);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
}

QFrame* partnershipSettingsDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    // Looks the colour up on each call, so running it again picks up a changed theme.
    const auto restyle = [line] { line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(KitTheme::colors().fieldBorder.name())); };
    restyle();
    KitTheme::follow(line, restyle);
    return line;
}

} // namespace tv

#include "moc_partnership_settings_row.cpp"
