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

} // namespace tv::admin
