/*
 * Holds the console's two sets of colours and turns them into style-sheet text. The dark set
 * starts as a copy of the light one and replaces part of it. The card and field styles read the
 * palette they are called on, while the button styles take just a colour from the caller. No
 * string is cached, so after a change of palette a view has to ask for its styles again and set
 * them.
 */
#include "console_view.h"

namespace tv::admin {

ConsolePalette ConsolePalette::light()
{
    ConsolePalette p;
    p.dark = false;
    p.background = QColor(0xF1F5F9);
    p.surface = QColor(0xFFFFFF);
    p.text = QColor(0x0F172A);
    p.mutedText = QColor(0x64748B);
    p.divider = QColor(0xE2E8F0);
    p.accent = QColor(0x4F46E5);
    p.success = QColor(0x16A34A);
    p.warning = QColor(0xD97706);
    p.missing = QColor(0xEA580C);
    p.danger = QColor(0xDC2626);
    return p;
}

ConsolePalette ConsolePalette::darkPalette()
{
    // Success, warning, missing and danger are not set again below, so they keep their light
    // values; a colour added to light() alone reaches the dark set the same way.
    ConsolePalette p = light();
    p.dark = true;
    p.background = QColor(0x0B1120);
    p.surface = QColor(0x1E293B);
    p.text = QColor(0xF1F5F9);
    p.mutedText = QColor(0x94A3B8);
    p.divider = QColor(0x334155);
    p.accent = QColor(0x818CF8);
    return p;
}

QString ConsolePalette::rgba(const QColor& color, double alpha)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(alpha);
}

QString ConsolePalette::cardStyle(const QString& objectName, int radius) const
{
    // The #name selector keeps the border off the card's children, so the widget must carry
    // exactly this object name.
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
        .arg(objectName, surface.name(), divider.name())
        .arg(radius);
}

QString ConsolePalette::fieldStyle() const
{
    return QStringLiteral("QLineEdit, QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                          " padding: 6px 8px; selection-background-color: %4; }"
                          "QLineEdit:focus, QPlainTextEdit:focus { border: 1px solid %4; }")
        .arg(background.name(), text.name(), divider.name(), accent.name());
}

QString ConsolePalette::filledButtonStyle(const QColor& color)
{
    // The light accent #4F46E5 gives rgba(79,70,229,0.45) for the disabled fill.
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; padding: 6px 14px;"
                          " font-weight: 600; }"
                          "QPushButton:hover { background: %2; }"
                          "QPushButton:disabled { background: %3; color: rgba(255,255,255,0.8); }")
        .arg(color.name(), color.darker(112).name(), rgba(color, 0.45));
}

QString ConsolePalette::textButtonStyle(const QColor& color)
{
    return QStringLiteral("QPushButton, QToolButton { background: transparent; color: %1; border: none; border-radius: 6px;"
                          " padding: 4px 8px; font-weight: 600; }"
                          "QPushButton:hover, QToolButton:hover { background: %2; }"
                          "QPushButton:disabled, QToolButton:disabled { color: %3; }")
        .arg(color.name(), rgba(color, 0.12), rgba(color, 0.4));
}

} // namespace tv::admin
