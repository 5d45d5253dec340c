/*
 * Draws a round mark, a soft disc with either an icon or a short text on it, and turns a flag into
 * something the installed fonts can show. setIcon() clears the text and setText() drops the icon,
 * so the later call decides what paintEvent() draws.
 */
#include "partnership_settings_mark.h"

#include "core/theme/app_theme.h"
#include "core/widgets/kit_theme.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>

namespace tv {

PartnershipSettingsMark::PartnershipSettingsMark(std::optional<IconKind> icon, QColor colour, QWidget* parent, int side)
    : QWidget(parent), m_icon(icon), m_colour(std::move(colour))
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PartnershipSettingsMark::setIcon(std::optional<IconKind> icon, QColor colour)
{
    m_icon = icon;
    m_colour = std::move(colour);
    m_text.clear();
    update();
}

void PartnershipSettingsMark::setText(const QString& text)
{
    m_text = text;
    m_icon.reset();
    update();
}

void PartnershipSettingsMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without a valid colour the disc takes the theme's primary one.
    QColor soft = m_colour.isValid() ? m_colour : KitTheme::colors().primary;
    soft.setAlphaF(0.14);
    p.setPen(Qt::NoPen);
    p.setBrush(soft);
    p.drawEllipse(QRectF(rect()));
    // A quarter is cut off each side: a 40 pixel mark holds a 20 pixel icon.
    const QRectF inner = QRectF(rect()).adjusted(width() * 0.25, height() * 0.25, -width() * 0.25, -height() * 0.25);
    if (m_icon) {
        paintIcon(p, *m_icon, inner, m_colour);
        return;
    }
    QFont f = font();
    // For a height of 40, "US" gets 16 pixels and "USD" 13. Length counts UTF-16 units, so a
    // two-symbol flag has 4 and takes the smaller size.
    f.setPixelSize(m_text.size() > 2 ? height() / 3 : height() * 2 / 5);
    f.setBold(true);
    p.setFont(f);
    p.setPen(KitTheme::colors().bodyLarge);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

QString partnershipFlagShown(const QString& flag)
{
    // Looked up once per run, at the first call; fonts added later are not noticed.
    static const bool emoji = [] {
        for (const QString& family : QFontDatabase::families())
            if (family.contains(QLatin1String("Emoji"), Qt::CaseInsensitive))
                return true;
        return false;
    }();
    if (emoji)
        return flag;
    // Regional indicator symbols stand for the letters A to Z.
    constexpr char32_t kRegionalA = 0x1F1E6;
    QString letters;
    // Read as whole code points, as each indicator takes two UTF-16 units. U+1F1FA is 20 past the
    // first and gives "U", U+1F1F8 is 18 past and gives "S".
    for (const char32_t point : flag.toUcs4())
        if (point >= kRegionalA && point < kRegionalA + 26)
            letters += QChar(char16_t(u'A' + (point - kRegionalA)));
    // A text without any indicator comes back unchanged.
    return letters.isEmpty() ? flag : letters;
}

} // namespace tv

#include "moc_partnership_settings_mark.cpp"
