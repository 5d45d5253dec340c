/*
 * Lays out a settings row from child labels inside one button and paints only the hover, press and
 * focus wash itself. The labels let mouse events through, so clicks reach the button wherever they
 * land. Colours are applied in restyle(), which runs at construction, on a new tint and when the
 * theme changes.
 */
#include "settings_tile.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {
constexpr int kSettingsTileIcon = 24;
} // namespace

SettingsTile::SettingsTile(IconKind icon, const QString& title, QWidget* parent) : QAbstractButton(parent), m_icon(icon)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The paint code here does not draw the button's own text; the title label shows it.
    setText(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(16);
    m_mark = new QLabel(this);
    m_mark->setObjectName("settingsTileIcon");
    m_mark->setFixedSize(kSettingsTileIcon, kSettingsTileIcon);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new ElidedLabel(title, "bodyLarge", 2, this);
    m_title->setObjectName("settingsTileTitle");
    QFont strong = m_title->font();
    strong.setWeight(QFont::DemiBold);
    m_title->setFont(strong);
    texts->addWidget(m_title);
    m_subtitle = new ElidedLabel(QString(), "bodySmall", 1, this);
    m_subtitle->setObjectName("settingsTileSubtitle");
    // Hidden while empty, so that the title alone is centred against the icon.
    m_subtitle->hide();
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    m_trailing = new QHBoxLayout;
    m_trailing->setSpacing(8);
    row->addLayout(m_trailing);
    m_chevron = new QLabel(this);
    m_chevron->setObjectName("settingsTileChevron");
    m_chevron->setFixedSize(20, 20);
    m_trailing->addWidget(m_chevron, 0, Qt::AlignVCenter);

    // The labels are only drawn: a press anywhere on the row is the row's.
    for (QWidget* w : {static_cast<QWidget*>(m_mark), static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_subtitle),
                       static_cast<QWidget*>(m_chevron)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The icons are pixmaps with the colour drawn in, so a theme change has to render them again.
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
}

void SettingsTile::setTint(std::optional<QColor> tint)
{
    // No value returns the icon to the accent colour and the title to its default.
    m_tint = std::move(tint);
    restyle();
}

void SettingsTile::setSubtitle(const QString& subtitle)
{
    m_subtitle->setFullText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void SettingsTile::setTrailing(QWidget* view, bool keepChevron)
{
    view->setParent(this);
    // Index 0 places the view before the chevron, which stays in the layout even when hidden.
    m_trailing->insertWidget(0, view, 0, Qt::AlignVCenter);
    m_chevron->setVisible(keepChevron);
}

QString SettingsTile::title() const
{
    return m_title->fullText();
}

QString SettingsTile::subtitle() const
{
    return m_subtitle->fullText();
}

QSize SettingsTile::sizeHint() const
{
    // At least 56 pixels high: a layout of 44 gives 56, one of 70 stays 70. The zero leaves the
    // width as it is.
    return layout()->sizeHint().expandedTo(QSize(0, 56));
}

void SettingsTile::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    const QColor mark = m_tint.value_or(c.primary);
    m_mark->setPixmap(makeIcon(m_icon, mark, kSettingsTileIcon).pixmap(kSettingsTileIcon, kSettingsTileIcon));
    m_chevron->setPixmap(makeIcon(IconKind::chevron, c.bodyMedium, 20, layoutDirection()).pixmap(20, 20));
    // An empty style sheet takes off the colour of an earlier tint.
    m_title->setStyleSheet(m_tint ? QStringLiteral("color: %1;").arg(m_tint->name()) : QString());
    update();
}

void SettingsTile::paintEvent(QPaintEvent*)
{
    // A row at rest paints no background, so what lies behind it shows.
    if (!underMouse() && !isDown() && !hasFocus())
        return;
    QPainter p(this);
    QColor wash = KitTheme::colors().primary;
    // A press is twice as strong as hover or keyboard focus.
    wash.setAlphaF(isDown() ? 0.14 : 0.07);
    p.fillRect(rect(), wash);
}

void SettingsTile::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // paintEvent() depends on underMouse(), so entering and leaving must each ask for a repaint.
    update();
}

void SettingsTile::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

} // namespace tv

#include "moc_settings_tile.cpp"
