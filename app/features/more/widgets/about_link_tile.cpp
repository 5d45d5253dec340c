/*
 * Builds clickable rows and the card that stacks them. A row is a button whose look comes from
 * child widgets, while its own painting adds only a tint behind them for hover, focus or press.
 * The card pairs each row with a divider above it and works out which dividers show whenever a row
 * is added.
 */
#include "about_link_tile.h"

#include "about_icon_mark.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/icon_badge.h"
#include "core/widgets/kit_theme.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <algorithm>

namespace tv {

AboutLinkTile::AboutLinkTile(IconKind icon, const QString& title, const QString& subtitle, QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    // The base button's text is set but never drawn, since paintEvent leaves the title to the
    // label.
    setText(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 12, 10);
    row->setSpacing(12);
    auto* badge = new IconBadge(icon, 36, 8, this);
    // Mouse events pass through the badge and labels, so the whole row answers to clicks as one
    // button.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new ElidedLabel(title, "bodyLarge", 2, this);
    m_title->setObjectName("aboutTileTitle");
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        m_subtitle = new ElidedLabel(subtitle, "bodyMedium", 1, this);
        m_subtitle->setObjectName("aboutTileSubtitle");
        m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(m_subtitle);
    }
    row->addLayout(texts, 1);
    row->addWidget(new AboutIconMark(IconKind::chevron, 20, this), 0, Qt::AlignVCenter);
}

QString AboutLinkTile::title() const
{
    return m_title->fullText();
}

QString AboutLinkTile::subtitle() const
{
    return m_subtitle ? m_subtitle->fullText() : QString();
}

void AboutLinkTile::paintEvent(QPaintEvent*)
{
    const bool lit = underMouse() || isDown() || hasFocus();
    if (!lit)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = KitTheme::colors().primary;
    // A press doubles the tint, from 0.07 to 0.14, so it still shows on a row already lit by hover
    // or focus.
    tint.setAlphaF(isDown() ? 0.14f : 0.07f);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 10, 10);
}

void AboutLinkTile::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // paintEvent reads underMouse(), so entering and leaving each ask for a repaint.
    update();
}

void AboutLinkTile::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

AboutTileCard::AboutTileCard(QWidget* parent) : QFrame(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("tvRole", "card");
}

void AboutTileCard::addTile(AboutLinkTile* tile, bool shown)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    auto* divider = new QFrame(this);
    divider->setObjectName("aboutTileDivider");
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    column->addWidget(divider);
    tile->setParent(this);
    column->addWidget(tile);
    // Moving a widget to a new parent hides it, so visibility is set after setParent, and before
    // placeDividers, which reads it.
    tile->setVisible(shown);
    m_tiles.append(tile);
    m_dividers.append(divider);
    placeDividers();
    auto tint = [divider] { divider->setStyleSheet(QStringLiteral("background: %1;").arg(KitTheme::rgba(KitTheme::colors().bodyMedium, 0.2))); };
    tint();
    KitTheme::follow(divider, tint);
}

bool AboutTileCard::hasShownTiles() const
{
    // isHidden() tells a row's own setting; isVisible() would be false for every row while the
    // card itself is not on show.
    return std::any_of(m_tiles.begin(), m_tiles.end(), [](AboutLinkTile* t) { return !t->isHidden(); });
}

void AboutTileCard::placeDividers()
{
    bool before = false;
    for (int i = 0; i < m_tiles.size(); ++i) {
        const bool shown = !m_tiles[i]->isHidden();
        // A divider shows only when its row is shown and some earlier row is too. With rows shown,
        // hidden, shown, only the third divider appears; with hidden, shown, shown, again only the
        // third.
        m_dividers[i]->setVisible(shown && before);
        before = before || shown;
    }
}

} // namespace tv

#include "moc_about_link_tile.cpp"
