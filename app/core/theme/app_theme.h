#pragma once
// The two complete appearances of the application, as colours, a palette and one style sheet
// that the shared widget kit reads its looks from.
#include <QtGui/QColor>
#include <QtGui/QPalette>
#include <QtCore/QString>

namespace tv {

struct ThemeColors {
    bool dark = false;
    QColor primary{0x5F, 0x5A, 0xF6};
    QColor onPrimary{Qt::white};
    QColor error{0xEF, 0x44, 0x44};
    QColor onError{Qt::white};
    QColor background;
    QColor secondary;
    QColor onSecondary;
    QColor surface;
    QColor onSurface;
    QColor appBar;
    QColor appBarForeground{Qt::white};
    int buttonElevation = 0;
    QColor card;
    QColor cardShadow;
    int cardElevation = 0;
    QColor fieldFill;
    QColor fieldBorder;
    QColor scrollTrack;
    QColor thumbDragged;
    QColor thumbHovered;
    QColor thumbIdle;
    QColor displayLarge;
    QColor displayMedium;
    QColor bodyLarge;
    QColor bodyMedium;
};

struct ThemeData {
    ThemeColors colors;
    QPalette palette;
    QString styleSheet;
    QString fontFamily;
};

class AppTheme {
public:
    static const ThemeData& lightTheme();
    static const ThemeData& darkTheme();
    static const ThemeData& of(bool dark) { return dark ? darkTheme() : lightTheme(); }

    // The family the screens use; falls back to the toolkit's default when Inter is absent.
    static QString fontFamily();
};

} // namespace tv
