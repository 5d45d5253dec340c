#include "buttons.h"

#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>

#include "core/theme/app_theme.h"
#include "kit_theme.h"
#include "spinner.h"

#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStylePainter>

namespace tv {

namespace {
constexpr int kMarkGap = 6;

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
    // One case rule for every caption: a page's main (filled) button speaks in capitals, every
    // other button as its text is written. Chips are choices, not actions, and keep their text.
    QFont shown = font();
    const bool main = (m_kind == ButtonKind::filled || m_kind == ButtonKind::danger) && !property("tvChip").toBool() && !m_captionAsWritten;
    shown.setCapitalization(main ? QFont::AllUppercase : QFont::MixedCase);
    setFont(shown);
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
    placeSpinner();
    m_spinner->setVisible(busy);
    restyle();
}

void KitButton::setCaptionAsWritten(bool asWritten)
{
    m_captionAsWritten = asWritten;
    restyle();
}

void KitButton::setBusyShowsText(bool shows)
{
    m_busyShowsText = shows;
    placeSpinner();
    update();
}

// The leading mark (icon or spinner) and the text are centred together, the mark on the
// reading direction's start side.
QRect KitButton::leadingSlot(int markWidth) const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int group = markWidth + kMarkGap + textWidth;
    int x = rect().center().x() + 1 - group / 2;
    if (isRightToLeft())
        x += textWidth + kMarkGap;
    return {x, (height() - markWidth) / 2, markWidth, markWidth};
}

void KitButton::placeSpinner()
{
    if (!m_spinner)
        return;
    if (m_busyShowsText && !text().isEmpty())
        m_spinner->move(leadingSlot(m_spinner->width()).topLeft());
    else
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void KitButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    placeSpinner();
}

void KitButton::focusInEvent(QFocusEvent* event)
{
    // A click gives the keys without a ring; Tab, a shortcut or a dialog opening shows where they went.
    // The window coming back gives the keys back as they were.
    if (event->reason() != Qt::ActiveWindowFocusReason)
        m_keyboardFocus = event->reason() != Qt::MouseFocusReason;
    QPushButton::focusInEvent(event);
    update();
}

void KitButton::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason)
        m_keyboardFocus = false;
    QPushButton::focusOutEvent(event);
    update();
}

void KitButton::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the button that has the keys, as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier && isEnabled()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void KitButton::paintFocusRing()
{
    if (!showsFocusRing())
        return;
    const ThemeColors& c = KitTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // On the accent fill the ring is light, elsewhere it is the accent.
    const bool onFill = m_kind == ButtonKind::filled || m_kind == ButtonKind::danger;
    QPen pen(onFill ? QColor(255, 255, 255, 220) : c.primary, 2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double inset = onFill ? 3 : 1.5;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 10, 10);
}

void KitButton::paintEvent(QPaintEvent* event)
{
    // The style lays out an icon beside the text well only left to right and only when idle.
    if (!m_busy && !isRightToLeft()) {
        QPushButton::paintEvent(event);
        paintFocusRing();
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QIcon icon = m_busy ? QIcon() : option.icon;
    option.icon = QIcon();
    if (m_busy && !m_busyShowsText)
        option.text.clear();
    p.drawControl(QStyle::CE_PushButtonBevel, option);

    const bool hasMark = !option.text.isEmpty() && (m_busy || !icon.isNull());
    const int markWidth = m_busy ? (m_spinner ? m_spinner->width() : iconSize().width()) : iconSize().width();
    QStyleOptionButton label = option;
    label.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (hasMark) {
        const int shift = (markWidth + kMarkGap) / 2;
        label.rect.translate(isRightToLeft() ? -shift : shift, 0);
    }
    // An English label keeps its own order in a right-to-left window ("Checking status...").
    label.direction = option.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    p.setLayoutDirection(label.direction);
    p.drawControl(QStyle::CE_PushButtonLabel, label);
    if (hasMark && !icon.isNull())
        icon.paint(&p, leadingSlot(markWidth), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    p.end();
    paintFocusRing();
}

KitButton* chipButton(const QString& text, QWidget* parent)
{
    auto* chip = new KitButton(text, ButtonKind::outlined, parent);
    chip->setProperty("tvChip", true);
    chip->setKind(ButtonKind::outlined);
    return chip;
}

void markChosenChip(const QList<KitButton*>& chips, int chosen)
{
    // Screens mark their chips on every refresh (a keystroke); a restyle is a style pass, so only
    // the chips whose look changes take one.
    for (int i = 0; i < chips.size(); ++i) {
        const ButtonKind kind = i == chosen ? ButtonKind::filled : ButtonKind::outlined;
        if (chips[i]->kind() != kind)
            chips[i]->setKind(kind);
    }
}

} // namespace tv

#include "moc_buttons.cpp"
