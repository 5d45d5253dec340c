#include "studio_wrap_button.h"

#include "core/widgets/kit_theme.h"

#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStylePainter>

#include <algorithm>

namespace tv {

namespace {

// Room the style keeps around a caption, and between the icon and it.
constexpr int kWrapIconGap = 6;
constexpr int kWrapShortestWidth = 96;

} // namespace

StudioWrapButton::StudioWrapButton(const QString& text, ButtonKind kind, IconKind icon, QWidget* parent)
    : KitButton(text, kind, icon, parent), m_fullText(text)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Less room around the caption than the kit's one-line buttons keep: the lines need it.
    setStyleSheet(QStringLiteral("QPushButton { padding: 10px 14px; }"));
    setAccessibleName(QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")));
}

void StudioWrapButton::setFullText(const QString& text)
{
    m_fullText = text;
    setAccessibleName(QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")));
    rewrap();
    updateGeometry();
}

int StudioWrapButton::textRoom(int width) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, width, std::max(height(), 40));
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int mark = icon().isNull() ? 0 : iconSize().width() + kWrapIconGap;
    return std::max(24, contents.width() - mark - 8);
}

QString StudioWrapButton::wrapped(int width) const
{
    const int room = textRoom(width);
    QFont shown = font();
    QTextLayout layout(m_fullText, shown);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        lines << m_fullText.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(u'\n');
}

QSize StudioWrapButton::sizeHint() const
{
    // As wide as the caption on one line, as high as it is shown now.
    const QSize shown = KitButton::sizeHint();
    const int oneLine = fontMetrics().horizontalAdvance(m_fullText) + (icon().isNull() ? 0 : iconSize().width() + kWrapIconGap) + 40;
    return {std::max(shown.width(), oneLine), heightForWidth(width() > 0 ? width() : oneLine)};
}

QSize StudioWrapButton::minimumSizeHint() const
{
    return {kWrapShortestWidth, heightForWidth(QWIDGETSIZE_MAX)};
}

int StudioWrapButton::heightForWidth(int width) const
{
    const int lines = int(wrapped(width).count(u'\n')) + 1;
    const QFontMetrics metrics = fontMetrics();
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style's height of the caption's lines (and its icon), with its padding and border.
    const int textHeight = metrics.height() + (lines - 1) * metrics.lineSpacing();
    const QSize contents(metrics.horizontalAdvance(m_fullText), std::max(textHeight, icon().isNull() ? 0 : iconSize().height()));
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this).height();
}

void StudioWrapButton::rewrap()
{
    const QString shown = wrapped(width());
    if (shown != text()) {
        setText(shown);
        updateGeometry();
    }
}

void StudioWrapButton::resizeEvent(QResizeEvent* event)
{
    KitButton::resizeEvent(event);
    rewrap();
}

void StudioWrapButton::paintEvent(QPaintEvent*)
{
    // The style places an icon beside one line only: the icon goes beside the block of lines
    // here, on the reading direction's start side, the two centred together.
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QIcon mark = option.icon;
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, option);
    int widest = 0;
    for (const QString& line : text().split(u'\n'))
        widest = std::max(widest, fontMetrics().horizontalAdvance(QString(line).replace(QStringLiteral("&&"), QStringLiteral("&"))));
    const int side = mark.isNull() ? 0 : iconSize().width();
    const int group = mark.isNull() ? widest : side + kWrapIconGap + widest;
    const int start = rect().center().x() + 1 - group / 2;
    // The lines keep their own centre, moved off the icon's side by half its room.
    const int shift = mark.isNull() ? 0 : (side + kWrapIconGap) / 2;
    option.rect.translate(isRightToLeft() ? -shift : shift, 0);
    p.drawControl(QStyle::CE_PushButtonLabel, option);
    if (!mark.isNull()) {
        const int x = isRightToLeft() ? start + widest + kWrapIconGap : start;
        const QRect slot(x, (height() - side) / 2, side, side);
        mark.paint(&p, slot, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    if (showsFocusRing()) {
        p.setRenderHint(QPainter::Antialiasing);
        const bool onFill = kind() == ButtonKind::filled || kind() == ButtonKind::danger;
        p.setPen(QPen(onFill ? QColor(255, 255, 255, 220) : KitTheme::colors().primary, 2));
        p.setBrush(Qt::NoBrush);
        const double inset = onFill ? 3 : 1.5;
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 10, 10);
    }
}

void StudioWrapButton::changeEvent(QEvent* event)
{
    KitButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        rewrap();
}

} // namespace tv

#include "moc_studio_wrap_button.cpp"
