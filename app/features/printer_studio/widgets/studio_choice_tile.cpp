#include "studio_choice_tile.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"

#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

constexpr int kTileIconSide = 24;
constexpr int kTileCheckSide = 20;
constexpr double kTileRadius = 10;

} // namespace

StudioChoiceTile::StudioChoiceTile(const char* objectName, IconKind icon, const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent),
      m_icon(icon),
      m_iconView(new QLabel(this)),
      m_title(new ElidedLabel(title, "", 2, this)),
      m_subtitle(new ElidedLabel(subtitle, "bodyMedium", 3, this)),
      m_check(new QLabel(this))
{
    setObjectName(QLatin1String(objectName));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(title);

    m_title->setObjectName(QLatin1String(objectName) + QStringLiteral("Title"));
    QFont bold = m_title->font();
    bold.setWeight(QFont::DemiBold);
    m_title->setFont(bold);
    m_subtitle->setObjectName(QLatin1String(objectName) + QStringLiteral("Subtitle"));
    m_subtitle->setVisible(!subtitle.isEmpty());
    m_check->setObjectName(QLatin1String(objectName) + QStringLiteral("Check"));
    m_iconView->setFixedSize(kTileIconSide, kTileIconSide);
    m_check->setFixedSize(kTileCheckSide, kTileCheckSide);
    // The mark keeps its room when hidden, so choosing a tile does not move its text.
    QSizePolicy keep = m_check->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_check->setSizePolicy(keep);
    m_check->hide();
    for (QWidget* w : {static_cast<QWidget*>(m_iconView), static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_subtitle),
                       static_cast<QWidget*>(m_check)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    line->addWidget(m_iconView, 0, Qt::AlignVCenter);
    line->addLayout(texts, 1);
    line->addWidget(m_check, 0, Qt::AlignVCenter);

    restyle();
    KitTheme::follow(this, [this] { restyle(); });
}

void StudioChoiceTile::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    setProperty("chosen", chosen);
    restyle();
}

void StudioChoiceTile::setIconKind(IconKind icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    restyle();
}

QString StudioChoiceTile::title() const
{
    return static_cast<ElidedLabel*>(m_title)->fullText();
}

QString StudioChoiceTile::subtitle() const
{
    return static_cast<ElidedLabel*>(m_subtitle)->fullText();
}

void StudioChoiceTile::setTitle(const QString& title)
{
    static_cast<ElidedLabel*>(m_title)->setFullText(title);
    setAccessibleName(title);
}

void StudioChoiceTile::setSubtitle(const QString& subtitle)
{
    static_cast<ElidedLabel*>(m_subtitle)->setFullText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void StudioChoiceTile::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    const QColor iconColour = m_chosen ? c.primary : c.bodyMedium;
    m_iconView->setPixmap(makeIcon(m_icon, iconColour, kTileIconSide).pixmap(kTileIconSide, kTileIconSide));
    m_check->setPixmap(makeIcon(IconKind::check, c.primary, kTileCheckSide).pixmap(kTileCheckSide, kTileCheckSide));
    m_check->setVisible(m_chosen);
    update();
}

QSize StudioChoiceTile::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

QSize StudioChoiceTile::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QAbstractButton::minimumSizeHint();
}

void StudioChoiceTile::paintEvent(QPaintEvent*)
{
    const ThemeColors& c = KitTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double pen = m_chosen ? 2 : 1;
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    QColor fill = c.card;
    if (m_chosen || underMouse() || isDown()) {
        fill = c.primary;
        fill.setAlphaF(m_chosen ? 0.08 : 0.04);
    }
    p.setBrush(fill);
    p.setPen(QPen(m_chosen ? c.primary : c.fieldBorder, pen));
    p.drawRoundedRect(box, kTileRadius, kTileRadius);
    if (hasFocus() && m_keyboardFocus) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c.primary, 2, Qt::DashLine));
        p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), kTileRadius - 2, kTileRadius - 2);
    }
}

void StudioChoiceTile::focusInEvent(QFocusEvent* event)
{
    // A tap gives the keys without a ring; Tab shows where they went.
    if (event->reason() != Qt::ActiveWindowFocusReason)
        m_keyboardFocus = event->reason() != Qt::MouseFocusReason;
    QAbstractButton::focusInEvent(event);
    update();
}

void StudioChoiceTile::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason)
        m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
    update();
}

void StudioChoiceTile::keyPressEvent(QKeyEvent* event)
{
    // Enter chooses the tile that has the keys, as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace tv

#include "moc_studio_choice_tile.cpp"
