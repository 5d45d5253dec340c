/*
 * Builds and paints one clickable tile for a module. The constructor copies the module and the
 * look and sets the child widgets, their texts and their colours once; later events only repaint
 * the tile or move its mark. The icon and the two texts sit in a layout, while the background is
 * drawn in paintEvent() and the "Soon" mark is placed by hand. Hover, press and focus are not
 * stored: paintEvent() reads them each time it runs.
 */
#include "desktop_module_tile.h"

#include "core/widgets/elided_label.h"
#include "l10n/translate.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

// The icon, the name and its line always fit.
constexpr int kTileMinimumHigh = 10 + 36 + 2 + 18 + 2 + 15 + 8;

// The icon on its tinted rounded square.
class ModuleTileIcon : public QWidget {
public:
    ModuleTileIcon(IconKind kind, QColor color, int tintPercent, QWidget* parent)
        : QWidget(parent), m_kind(kind), m_color(color), m_tint(tintPercent)
    {
        setFixedSize(36, 36);
        // Hover and clicks pass through the icon to the button under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = m_color;
        // A tint of 12 percent becomes an alpha of 0.12; the icon drawn on top keeps the full
        // colour.
        tint.setAlphaF(m_tint / 100.0);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        // Eight pixels off each side leave the icon a 20 by 20 square inside the 36 by 36 widget.
        paintIcon(p, m_kind, QRectF(rect()).adjusted(8, 8, -8, -8), m_color);
    }

private:
    IconKind m_kind;
    QColor m_color;
    int m_tint;
};

} // namespace

DesktopModuleTile::DesktopModuleTile(const DesktopModule& module, Look look, QWidget* parent)
    : QAbstractButton(parent), m_module(module), m_look(look)
{
    setObjectName(QStringLiteral("moduleTile"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The module keeps its English name, the key of its texts; the tile says it in the chosen language.
    setAccessibleName(translate(module.title));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    const QString titleColour = look.dark ? QStringLiteral("#F1F5F9") : QStringLiteral("#0F172A");
    const QString subColour = look.dark ? QStringLiteral("#94A3B8") : QStringLiteral("#64748B");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 8);
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(4);
    auto* icon = new ModuleTileIcon(module.icon, module.color, look.iconTintPercent, this);
    // m_soon stays null for a module that is ready; marksSoon() and placeSoonMark() both go by
    // that.
    if (!module.ready()) {
        // The module comes in a later version: the tile still opens what there is, and says so.
        m_soon = new QLabel(translate(QStringLiteral("Soon")), this);
        m_soon->setObjectName(QStringLiteral("soonMark"));
        m_soon->setAlignment(Qt::AlignCenter);
        m_soon->setStyleSheet(QStringLiteral("QLabel { color: #B45309; background: %1; border-radius: 6px; padding: 0px 5px;"
                                             " font-size: 10px; font-weight: 600; }")
                                  .arg(look.dark ? QStringLiteral("rgba(245,158,11,0.22)") : QStringLiteral("#FEF3C7")));
        m_soon->setToolTip(translate(QStringLiteral("Comes in a later version")));
    }
    // A stretch on both sides centres the icon; a single one after it keeps the icon at the
    // leading edge, which is the right edge in a right-to-left layout.
    if (look.centred) {
        top->addStretch(1);
        top->addWidget(icon);
        top->addStretch(1);
    } else {
        top->addWidget(icon);
        top->addStretch(1);
    }
    column->addLayout(top);
    // The mark floats in the tile's top corner, so the icon stays where the other tiles have it.
    column->addStretch(1);

    // The stretch above takes the spare height, so both texts stay at the bottom however tall the
    // tile gets.
    auto* title = new ElidedLabel(translate(module.title), "bodyMedium", 1, this);
    title->setObjectName(QStringLiteral("tileTitle"));
    title->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 13px; font-weight: 700; }").arg(titleColour));
    auto* sub = new ElidedLabel(translate(module.sub), "bodyMedium", 1, this);
    sub->setObjectName(QStringLiteral("tileSub"));
    sub->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 11px; }").arg(subColour));
    if (look.centred) {
        title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        sub->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    column->addWidget(title);
    column->addWidget(sub);
}

bool DesktopModuleTile::marksSoon() const
{
    return m_soon != nullptr;
}

// The floor adds up to 91 pixels. At an aspect of 1.32 a width of 140 gives 106, while a width of
// 96 would give only 73 and so gets 91. The aspect divides the width, so it must not be zero.
int DesktopModuleTile::heightFor(int width, double aspect)
{
    return qMax(kTileMinimumHigh, qRound(width / aspect));
}

int DesktopModuleTile::heightForWidth(int width) const
{
    return heightFor(width, m_look.aspect);
}

QSize DesktopModuleTile::sizeHint() const
{
    return {140, heightForWidth(140)};
}

QSize DesktopModuleTile::minimumSizeHint() const
{
    return {96, kTileMinimumHigh};
}

void DesktopModuleTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Keyboard focus lights the tile the same way the mouse does.
    const bool hot = underMouse() || isDown() || hasFocus();
    QColor fill = m_look.dark ? QColor(0x1F, 0x29, 0x37) : QColor(0xF8, 0xFA, 0xFC);
    QColor border = m_look.dark ? QColor(0x37, 0x41, 0x51) : QColor(0xE2, 0xE8, 0xF0);
    if (!m_look.centred) {
        // The home's tiles sit on their own colour.
        fill = m_module.color;
        fill.setAlphaF(m_look.dark ? 0.16 : 0.08);
    }
    // Replaces the resting fill of both kinds of tile, so this has to come after the choice above.
    if (hot) {
        QColor over = m_module.color;
        over.setAlphaF(m_look.dark ? 0.26 : 0.16);
        fill = over;
        border = m_module.color;
    }
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    // A one pixel pen is centred on its path; the half pixel inset keeps the whole border inside
    // the widget, where its outer half would otherwise be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void DesktopModuleTile::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    placeSoonMark();
}

void DesktopModuleTile::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placeSoonMark();
}

void DesktopModuleTile::placeSoonMark()
{
    // The mark is in no layout, so nothing else moves it when the width or the direction changes.
    if (!m_soon)
        return;
    const QSize s = m_soon->sizeHint();
    // With a tile 140 wide and a mark 40 wide, x is 92 from left to right and 8 from right to
    // left.
    const int x = layoutDirection() == Qt::RightToLeft ? 8 : width() - s.width() - 8;
    m_soon->setGeometry(x, 8, s.width(), s.height());
}

void DesktopModuleTile::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // The hover state is only looked at while painting, so entering and leaving each have to ask
    // for a repaint.
    update();
}

void DesktopModuleTile::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

} // namespace tv

#include "moc_desktop_module_tile.cpp"
