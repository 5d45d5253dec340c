#include "buttons.h"

#include "core/theme/app_theme.h"
#include "kit_theme.h"
#include "spinner.h"

#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStylePainter>

namespace tv {

namespace {
const char* kindName(ButtonKind kind)
{
    switch (kind) {
    case ButtonKind::filled:
        return "filled";
    case ButtonKind::outlined:
        return "outlined";
    case ButtonKind::text:
        return "text";
    case ButtonKind::danger:
        return "danger";
    }
    return "filled";
}
} // namespace

KitButton::KitButton(const QString& text, ButtonKind kind, QWidget* parent) : QPushButton(text, parent), m_kind(kind)
{
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(18, 18));
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
}

KitButton::KitButton(const QString& text, ButtonKind kind, IconKind icon, QWidget* parent) : KitButton(text, kind, parent)
{
    setLeadingIcon(icon);
}

void KitButton::setKind(ButtonKind kind)
{
    m_kind = kind;
    restyle();
}

void KitButton::setLeadingIcon(std::optional<IconKind> icon)
{
    m_icon = icon;
    restyle();
}

QColor KitButton::contentColor() const
{
    const ThemeColors& c = KitTheme::colors();
    switch (m_kind) {
    case ButtonKind::filled:
        return c.onPrimary;
    case ButtonKind::danger:
        return c.onError;
    case ButtonKind::outlined:
    case ButtonKind::text:
        return c.primary;
    }
    return c.onPrimary;
}

// The colours themselves live in the theme's style sheet; the button only names its kind.
void KitButton::restyle()
{
    setProperty("tvButton", kindName(m_kind));
    setProperty("tvBusy", m_busy);
    setIcon(m_icon ? makeIcon(*m_icon, contentColor(), iconSize().width()) : QIcon());
    if (m_spinner)
        m_spinner->setColor(contentColor());
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void KitButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    if (busy) {
        m_enabledBeforeBusy = isEnabled();
        if (!m_spinner) {
            m_spinner = new Spinner(18, this);
            m_spinner->setColor(contentColor());
        }
    }
    m_busy = busy;
    setEnabled(busy ? false : m_enabledBeforeBusy);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    m_spinner->setVisible(busy);
    restyle();
}

void KitButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    if (m_spinner)
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void KitButton::paintEvent(QPaintEvent* event)
{
    const bool mirroredIcon = !icon().isNull() && layoutDirection() == Qt::RightToLeft;
    if (!m_busy && !mirroredIcon) {
        QPushButton::paintEvent(event);
        return;
    }
    // The text stays the button's (its size hint keeps the width), only it is not drawn here.
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString text = option.text;
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);
    if (m_busy)
        return;
    // Right to left the style sheet puts the icon at the far edge of a wide button; keep it
    // beside the text, on the text's right, with the pair centred.
    const QFontMetrics metrics(font());
    const QSize iconSide = iconSize();
    const int gap = 8;
    const int textWidth = metrics.size(Qt::TextShowMnemonic, text).width();
    const int total = iconSide.width() + gap + textWidth;
    const int left = (width() - total) / 2;
    const QRect textBox(left, 0, textWidth, height());
    const QRect iconBox(left + textWidth + gap, (height() - iconSide.height()) / 2, iconSide.width(), iconSide.height());
    p.setPen(contentColor());
    p.drawText(textBox, Qt::AlignCenter | Qt::TextShowMnemonic, text);
    icon().paint(&p, iconBox, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

} // namespace tv
