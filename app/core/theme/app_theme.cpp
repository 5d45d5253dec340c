/*
 * Turns two sets of colours, light and dark, into complete themes. build() derives a palette and a
 * style sheet from one set, so both follow the same fields, and css() writes each colour into the
 * sheet. AppTheme hands out the two results, each built at its first request and then kept. Within
 * the sheet the order of rules matters: between selectors of equal weight the later one wins.
 */
#include "app_theme.h"

namespace tv {

namespace {

QString css(const QColor& c)
{
    // The hex form drops alpha, so a translucent colour needs the longer one: white at 0.10
    // becomes rgba(255,255,255,0.10). Alpha keeps two decimals, so finer steps are lost.
    return c.alpha() == 255 ? c.name(QColor::HexRgb)
                            : QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 2);
}

QColor withAlpha(QColor c, double a)
{
    // The colour came by value, so the caller's own keeps its alpha.
    c.setAlphaF(a);
    return c;
}

ThemeColors lightColors()
{
    // Fields set neither here nor in darkColors(), such as primary, onPrimary, error and
    // appBarForeground, keep what ThemeColors itself gives them and so are the same in both
    // themes.
    ThemeColors c;
    c.dark = false;
    c.background = QColor(0xF8, 0xFA, 0xFC);
    c.secondary = QColor(0x3F, 0x3B, 0xBE);
    c.onSecondary = Qt::white;
    c.surface = Qt::white;
    c.onSurface = QColor(0x1E, 0x29, 0x3B);
    c.appBar = QColor(0x5F, 0x5A, 0xF6);
    c.buttonElevation = 0;
    c.card = Qt::white;
    c.cardShadow = withAlpha(Qt::black, 0.05);
    c.cardElevation = 2;
    c.fieldFill = Qt::white;
    c.fieldBorder = QColor(0xE2, 0xE8, 0xF0);
    c.scrollTrack = QColor(0xF1, 0xF5, 0xF9);
    // The thumb darkens with involvement: idle, then hovered, then dragged.
    c.thumbDragged = QColor(0x47, 0x55, 0x69);
    c.thumbHovered = QColor(0x64, 0x74, 0x8B);
    c.thumbIdle = QColor(0x94, 0xA3, 0xB8);
    c.displayLarge = QColor(0x1E, 0x29, 0x3B);
    c.displayMedium = QColor(0x1E, 0x29, 0x3B);
    c.bodyLarge = QColor(0x1E, 0x29, 0x3B);
    // Muted on purpose beyond body text: placeholders, disabled controls and the field counter use
    // it too, so a stronger shade would make disabled controls look live.
    c.bodyMedium = QColor(0x64, 0x74, 0x8B);
    return c;
}

ThemeColors darkColors()
{
    ThemeColors c;
    c.dark = true;
    c.background = QColor(0x0F, 0x17, 0x2A);
    c.secondary = QColor(0x9F, 0x9C, 0xFC);
    // The accent is light in this theme, so what stands on it has to be dark.
    c.onSecondary = QColor(0x1E, 0x29, 0x3B);
    // App bar, card and field fill repeat this colour, so a field on a card is told apart by its
    // border alone.
    c.surface = QColor(0x1E, 0x29, 0x3B);
    c.onSurface = Qt::white;
    c.appBar = QColor(0x1E, 0x29, 0x3B);
    c.buttonElevation = 1; // the toolkit's default for elevated buttons
    c.card = QColor(0x1E, 0x29, 0x3B);
    c.cardShadow = withAlpha(Qt::black, 0.20);
    c.cardElevation = 4;
    c.fieldFill = QColor(0x1E, 0x29, 0x3B);
    c.fieldBorder = QColor(0x33, 0x41, 0x55);
    // Translucent, so the track tints whatever lies beneath it.
    c.scrollTrack = withAlpha(Qt::white, 0.10);
    c.thumbDragged = QColor(0x81, 0x8C, 0xF8);
    // Unlike the light theme, hovering gives the brightest thumb and dragging a deeper one.
    c.thumbHovered = QColor(0xA5, 0xB4, 0xFC);
    c.thumbIdle = QColor(0x64, 0x74, 0x8B);
    c.displayLarge = Qt::white;
    c.displayMedium = Qt::white; // the toolkit's default on dark
    c.bodyLarge = Qt::white;
    c.bodyMedium = QColor(0xBD, 0xBD, 0xBD);
    return c;
}

QPalette paletteFor(const ThemeColors& c)
{
    // setColor() without a group sets the active, inactive and disabled colours alike. The
    // disabled look therefore comes from the style sheet, and a widget drawn from the palette
    // alone shows none.
    QPalette p;
    p.setColor(QPalette::Window, c.background);
    p.setColor(QPalette::WindowText, c.bodyLarge);
    p.setColor(QPalette::Base, c.fieldFill);
    p.setColor(QPalette::AlternateBase, c.surface);
    p.setColor(QPalette::Text, c.onSurface);
    p.setColor(QPalette::PlaceholderText, c.bodyMedium);
    p.setColor(QPalette::Button, c.primary);
    p.setColor(QPalette::ButtonText, c.onPrimary);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::ToolTipBase, c.surface);
    p.setColor(QPalette::ToolTipText, c.onSurface);
    p.setColor(QPalette::Link, c.primary);
    p.setColor(QPalette::BrightText, c.error);
    p.setColor(QPalette::Mid, c.fieldBorder);
    return p;
}

// The kit's widgets carry object names or the "tvRole" property; the sheet styles them here so a
// colour changes in one place.
QString styleSheetFor(const ThemeColors& c, const QString& family)
{
    // The %n markers start anew in each block and follow the order of that block's arg() list, so
    // a colour added in the middle shifts the numbers after it.
    QString s;
    // Arabic letters come from Naskh by name: left to the font fallback, some Urdu letters (the
    // round heh above all) lose their joins.
    s += QStringLiteral("QWidget { font-family: \"%1\", \"Noto Naskh Arabic\"; color: %2; }\n").arg(family, css(c.bodyLarge));
    // Qt does not match property selectors again when a property changes: code that sets tvRole,
    // tvFocused, tvError or the like on a widget already shown must have it polished again.
    s += QStringLiteral("QWidget[tvRole=\"page\"] { background: %1; }\n").arg(css(c.background));
    // The nested selectors outweigh the plain QWidget rule, which would otherwise give the bar's
    // labels the body colour.
    s += QStringLiteral("QWidget[tvRole=\"appBar\"] { background: %1; }\n"
                        "QWidget[tvRole=\"appBar\"] QLabel, QWidget[tvRole=\"appBar\"] QToolButton { color: %2; background: transparent; border: none; }\n")
             .arg(css(c.appBar), css(c.appBarForeground));
    s += QStringLiteral("QLabel[tvText=\"displayLarge\"] { font-weight: bold; font-size: 32px; color: %1; }\n"
                        "QLabel[tvText=\"displayMedium\"] { font-weight: bold; font-size: 26px; color: %2; }\n"
                        "QLabel[tvText=\"title\"] { font-weight: 600; font-size: 20px; color: %3; }\n"
                        "QLabel[tvText=\"bodyLarge\"] { font-size: 16px; color: %3; }\n"
                        "QLabel[tvText=\"bodyMedium\"] { font-size: 14px; color: %4; }\n")
             .arg(css(c.displayLarge), css(c.displayMedium), css(c.bodyLarge), css(c.bodyMedium));
    // The states stand in the order hover, pressed, disabled because a pressed button is also
    // hovered and the later rule wins. lighter(110) multiplies the colour's HSV value by 1.1 and
    // darker(115) divides it by 1.15: a value of 200 becomes 220 under the pointer and about 174
    // when pressed.
    s += QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px; padding: 16px 24px; font-weight: 600; }\n"
                        "QPushButton:hover { background: %3; }\n"
                        "QPushButton:pressed { background: %4; }\n"
                        "QPushButton:disabled { background: %5; color: %6; }\n"
                        "QPushButton[tvButton=\"outlined\"] { background: transparent; color: %1; border: 1px solid %1; }\n"
                        "QPushButton[tvButton=\"text\"] { background: transparent; color: %1; padding: 8px 12px; }\n")
             .arg(css(c.primary), css(c.onPrimary), css(c.primary.lighter(110)), css(c.primary.darker(115)),
                  css(c.fieldBorder), css(c.bodyMedium));
    // Outlined and text buttons need states of their own: their transparent background above
    // weighs as much as QPushButton:hover and comes later, so it would win. Their tints are the
    // accent at 8 and 16 percent, which suits a light or dark ground. The tvBusy rules are for a
    // button disabled while it works: it keeps its accent or danger colour, as background or
    // border, and so does not look unavailable.
    s += QStringLiteral("QPushButton[tvButton=\"outlined\"]:hover, QPushButton[tvButton=\"text\"]:hover { background: %1; }\n"
                        "QPushButton[tvButton=\"outlined\"]:pressed, QPushButton[tvButton=\"text\"]:pressed { background: %2; }\n"
                        "QPushButton[tvButton=\"outlined\"]:disabled { background: transparent; color: %3; border-color: %4; }\n"
                        "QPushButton[tvButton=\"text\"]:disabled { background: transparent; color: %3; }\n"
                        "QPushButton[tvButton=\"danger\"] { background: %5; color: %6; }\n"
                        "QPushButton[tvButton=\"danger\"]:hover { background: %7; }\n"
                        "QPushButton[tvButton=\"danger\"]:pressed { background: %8; }\n"
                        "QPushButton[tvButton=\"filled\"][tvBusy=\"true\"]:disabled { background: %9; }\n"
                        "QPushButton[tvButton=\"danger\"][tvBusy=\"true\"]:disabled { background: %5; }\n"
                        "QPushButton[tvButton=\"outlined\"][tvBusy=\"true\"]:disabled { border-color: %9; }\n")
             .arg(css(withAlpha(c.primary, 0.08)), css(withAlpha(c.primary, 0.16)), css(c.bodyMedium), css(c.fieldBorder),
                  css(c.error), css(c.onError), css(c.error.lighter(110)), css(c.error.darker(115)), css(c.primary));
    // A chip: a small outlined button for quick choices; filled, it is the one chosen of its row.
    s += QStringLiteral("QPushButton[tvChip=\"true\"] { padding: 8px 12px; border-radius: 16px; font-size: 13px; font-weight: 500; color: %1; border-color: %2; }\n"
                        "QPushButton[tvChip=\"true\"][tvButton=\"filled\"] { color: %3; border: 1px solid %4; }\n")
             .arg(css(c.bodyLarge), css(c.fieldBorder), css(c.onPrimary), css(c.primary));
    // Hovering changes the border's colour and not its width, so the tile's content does not move.
    s += QStringLiteral("QFrame[tvRole=\"tile\"] { background: %1; border: 1px solid %2; border-radius: 12px; }\n"
                        "QFrame[tvRole=\"tile\"]:hover { border-color: %3; }\n")
             .arg(css(c.fieldFill), css(c.fieldBorder), css(c.primary));
    // Qt style sheets have no box shadow, so cardShadow and cardElevation are not used here and
    // travel in ThemeData::colors.
    s += QStringLiteral("QFrame[tvRole=\"card\"] { background: %1; border-radius: 16px; }\n").arg(css(c.card));
    // Focus adds a pixel of border and takes one of padding, 2 + 15 against 1 + 16, so the text
    // stays in place.
    s += QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit, QComboBox, QSpinBox, QDoubleSpinBox { background: %1; color: %2; border: 1px solid %3; border-radius: 12px; padding: 16px; }\n"
                        "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QComboBox:focus, QSpinBox:focus, QDoubleSpinBox:focus { border: 2px solid %4; padding: 15px; }\n")
             .arg(css(c.fieldFill), css(c.onSurface), css(c.fieldBorder), css(c.primary));
    // The field of the kit is a frame around a bare editor, so a single- and a multi-line field look alike.
    s += QStringLiteral("QLabel[tvText=\"fieldLabel\"] { font-size: 14px; font-weight: 600; color: %1; }\n"
                        "QFrame[tvRole=\"field\"] { background: %2; border: 1px solid %3; border-radius: 12px; }\n"
                        "QFrame[tvRole=\"field\"][tvFocused=\"true\"] { border: 2px solid %4; }\n"
                        "QFrame[tvRole=\"field\"][tvError=\"true\"] { border: 1px solid %7; }\n"
                        "QFrame[tvRole=\"field\"][tvFocused=\"true\"][tvError=\"true\"] { border: 2px solid %7; }\n"
                        "QLabel[tvText=\"fieldError\"] { font-size: 12px; color: %7; }\n"
                        "QLabel[tvText=\"fieldCounter\"] { font-size: 12px; color: %6; }\n"
                        "QLabel[tvRole=\"fieldPrefix\"] { font-size: 15px; font-weight: 600; color: %1; }\n"
                        "QFrame[tvRole=\"field\"]:disabled { background: %5; }\n"
                        "QLineEdit[tvRole=\"fieldEditor\"], QPlainTextEdit[tvRole=\"fieldEditor\"],"
                        " QLineEdit[tvRole=\"fieldEditor\"]:focus, QPlainTextEdit[tvRole=\"fieldEditor\"]:focus"
                        " { background: transparent; border: none; padding: 0; font-size: 15px; }\n"
                        "QLineEdit[tvRole=\"fieldEditor\"]:disabled, QPlainTextEdit[tvRole=\"fieldEditor\"]:disabled { color: %6; }\n")
             .arg(css(c.bodyLarge), css(c.fieldFill), css(c.fieldBorder), css(c.primary), css(c.scrollTrack), css(c.bodyMedium),
                  css(c.error));
    // The date picker's calendar: its month bar and days on the surface, the picked day in the accent.
    s += QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; }\n"
                        "QCalendarWidget QToolButton { color: %2; background: transparent; border: none; font-weight: 600; padding: 6px; }\n"
                        "QCalendarWidget QToolButton:hover { background: %5; border-radius: 8px; }\n"
                        "QCalendarWidget QSpinBox { padding: 2px; border-radius: 6px; }\n"
                        "QCalendarWidget QAbstractItemView { background: %1; color: %2; selection-background-color: %3; selection-color: %4; outline: none; }\n"
                        "QCalendarWidget QAbstractItemView:disabled { color: %6; }\n")
             .arg(css(c.surface), css(c.onSurface), css(c.primary), css(c.onPrimary), css(withAlpha(c.primary, 0.12)), css(c.bodyMedium));
    // The minimum of 24px keeps the handle large enough to grab when the content is very long. The
    // line rules remove the arrow buttons, and the transparent page areas let the track's own
    // background show. Pressed follows hover here for the same reason as on buttons.
    s += QStringLiteral("QScrollBar:vertical { background: %1; width: 7px; margin: 0; border: none; border-radius: 3px; }\n"
                        "QScrollBar:horizontal { background: %1; height: 7px; margin: 0; border: none; border-radius: 3px; }\n"
                        "QScrollBar::handle { background: %2; border-radius: 3px; min-height: 24px; min-width: 24px; }\n"
                        "QScrollBar::handle:hover { background: %3; }\n"
                        "QScrollBar::handle:pressed { background: %4; }\n"
                        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
                        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
             .arg(css(c.scrollTrack), css(c.thumbIdle), css(c.thumbHovered), css(c.thumbDragged));
    return s;
}

ThemeData build(ThemeColors colors)
{
    ThemeData d;
    d.colors = colors;
    // Set before the sheet is made, which reads the family from here.
    d.fontFamily = AppTheme::fontFamily();
    d.palette = paletteFor(colors);
    d.styleSheet = styleSheetFor(colors, d.fontFamily);
    return d;
}

} // namespace

QString AppTheme::fontFamily()
{
    // Has to match the family name the font is registered under, or Qt quietly substitutes
    // another. The sheet puts it ahead of the Naskh family, so Latin text takes this one.
    return QStringLiteral("Inter");
}

const ThemeData& AppTheme::lightTheme()
{
    // Built once, on the first call, even when threads race for it. The reference stays valid
    // while the program runs, so callers may keep it, and switching back to this theme rebuilds
    // nothing.
    static const ThemeData t = build(lightColors());
    return t;
}

const ThemeData& AppTheme::darkTheme()
{
    // Separate from the light theme's static, so a program that stays light never builds this one.
    static const ThemeData t = build(darkColors());
    return t;
}

} // namespace tv
